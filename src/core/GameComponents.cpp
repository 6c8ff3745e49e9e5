/*
 * Fills the global component registry with the whole game's component types and the methods that
 * are wired by name. Types get a text name and an execution order; methods get a name only, added
 * either here or by the class's own RegisterMethods. The order values, not the position of the
 * lines, carry the wake-up rules: tuning and pools, then the coordinator, then the early services
 * and the day clock, then ordinary gameplay and HUD, and last whatever reads the finished frame. A
 * new component belongs in the group whose results it needs to find ready.
 */
#include "src/core/GameComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/computer/Cart.h"
#include "src/computer/CartItem.h"
#include "src/computer/ClearEmptyBoxItem.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/FurnitureView.h"
#include "src/computer/HireCashierItem.h"
#include "src/computer/LicenseItem.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/ProductView.h"
#include "src/computer/SectionItem.h"
#include "src/computer/SectionView.h"
#include "src/computer/ServiceView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/CustomConfig.h"
#include "src/core/DayNightCycle.h"
#include "src/core/GameDataManager.h"
#include "src/core/GameManager.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerAnimSuppport.h"
#include "src/customers/CustomerController.h"
#include "src/customers/MoneyObject.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/customers/UIItemCheckOut.h"
#include "src/floor/BlockMap.h"
#include "src/floor/BoxAnimSupport.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/BoxReward.h"
#include "src/floor/CardBox.h"
#include "src/floor/DayNightController.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/LightManager.h"
#include "src/floor/MyLightManager.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/SkyTime.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrafficCar.h"
#include "src/floor/TrafficManager.h"
#include "src/floor/TrashItem.h"
#include "src/hud/BoxInfo.h"
#include "src/hud/CashOutMainUI.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/EarnMoney.h"
#include "src/hud/GameMessage.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/ReviewPopup.h"
#include "src/hud/RewardItem.h"
#include "src/hud/SuggestPanel.h"
#include "src/hud/TextLocalizedChange.h"
#include "src/hud/TimeScaleController.h"
#include "src/hud/UIController.h"
#include "src/hud/UnlockItem.h"
#include "src/player/ButtonHold.h"
#include "src/player/CameraFollow.h"
#include "src/player/ClickableObject.h"
#include "src/player/ColHelper.h"
#include "src/player/DeepCamera.h"
#include "src/player/HighlightControl.h"
#include "src/player/PlacingMode.h"
#include "src/player/Player.h"
#include "src/tern_library/audio/AudioComponents.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

// The registered names are plain strings that the compiler does not check against the classes, so
// renaming a class leaves its registered name as it was. A method's name is likewise independent
// of the member pointer beside it.
void RegisterGameComponents() {
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  using engine::ExecutionOrder::kFirst;
  using namespace GamePlay;
  // The shared library adds its own components; their names and orders are set inside these two
  // calls and not in the list below.
  Tern_Library::Common::RegisterCommonComponents();
  Tern_Library::Audio::RegisterAudioComponents();
  // This is the same global registry that RegisterCoreComponents fills, so names added there and
  // here share one space.
  auto& r = engine::ComponentRegistry::Global();
  // The tuning record must be in place before anything builds a new player, and the pools before
  // the coordinator rebuilds the shelves from them.
  r.Register<CustomConfig>("CustomConfig", kFirst);
  // Shares kFirst with CustomConfig, so the order value ranks neither before the other; both still
  // come ahead of the coordinator at kFirst + 1.
  r.Register<PoolingController>("PoolingController", kFirst);
  // The coordinator replaces the player record that every other gameplay component reads, so it
  // wakes before all of them.
  r.Register<GameManager>("GameManager", kFirst + 1);
  // Takes no registry argument: the class reaches the registry itself. Methods carry no execution
  // order, so these calls can stand apart from the type's Register line.
  GameManager::RegisterMethods();
  // Kept at kEarly so that it follows the coordinator but precedes the kDefault gameplay.
  // RegisterCoreComponents gives it the same order.
  r.Register<GameDataManager>("GameDataManager", kEarly);
  // Ahead of the panels and widgets at kDefault, such as LevelUpPanel and GameMessage, so the
  // controller has woken when theirs run.
  r.Register<MainUI::UIController>("UIController", kEarly);
  // Added by hand here, apart from UIController::RegisterMethods, which is called further down
  // with the HUD widgets.
  r.RegisterMethod("ShowEndDayPanel", &MainUI::UIController::ShowEndDayPanel);
  // The clock side of the day runs at kEarly and the ambient world at kLate, which is what lets
  // the lights and traffic see the current hour.
  r.Register<DayNightCycle>("DayNightCycle", kEarly);
  r.Register<SkyTime>("SkyTime", kEarly);
  // From here to HireCashierPopup the types take kDefault, so the order value does not rank them
  // among themselves. One that must find another already awake needs a different order, not an
  // earlier line.
  r.Register<DeliveryManager>("DeliveryManager", kDefault);
  // The wired methods of this type, LevelUpPanel and ReviewPopup are added near the end of the
  // function, with the other panels.
  r.Register<MainUI::TimeScaleController>("TimeScaleController", kDefault);
  r.Register<MainUI::LevelUpPanel>("LevelUpPanel", kDefault);
  r.Register<MainUI::ReviewPopup>("ReviewPopup", kDefault);
  // Its two wired methods, ClickStoreTab and ManagementClick, are registered after the store
  // computer's types.
  r.Register<TutorialManager>("TutorialManager", kDefault);
  r.Register<MyStore>("MyStore", kDefault);
  r.Register<StoreStatus>("StoreStatus", kDefault);
  r.Register<Shelf>("Shelf", kDefault);
  r.Register<DisplayPack>("DisplayPack", kDefault);
  r.Register<DisplayPriceControl>("DisplayPriceControl", kDefault);
  r.Register<ProductItem>("ProductItem", kDefault);
  r.Register<CardBox>("CardBox", kDefault);
  r.Register<BoxReward>("BoxReward", kDefault);
  r.Register<BoxAnimSupport>("BoxAnimSupport", kDefault);
  r.Register<BoxLoader>("BoxLoader", kDefault);
  r.Register<TrashItem>("TrashItem", kDefault);
  r.Register<BlockMap>("BlockMap", kDefault);
  r.Register<HighlightControl>("HighlightControl", kDefault);
  r.Register<Character::Player>("Player", kDefault);
  r.Register<PlacingMode>("PlacingMode", kDefault);
  r.Register<CameraFollow>("CameraFollow", kDefault);
  r.Register<DeepCamera>("DeepCamera", kDefault);
  r.Register<ButtonHold>("ButtonHold", kDefault);
  r.Register<ColHelper>("ColHelper", kDefault);
  r.Register<ClickableObject>("ClickableObject", kDefault);
  r.Register<Checkout>("Checkout", kDefault);
  r.Register<Customer>("Customer", kDefault);
  r.Register<CustomerController>("CustomerController", kDefault);
  r.Register<ShopInteractionPoint>("ShopInteractionPoint", kDefault);
  r.Register<MoneyObject>("MoneyObject", kDefault);
  r.Register<BusinessController>("BusinessController", kDefault);
  r.Register<Business>("Business", kDefault);
  r.Register<MainUI::HireCashierPopup>("HireCashierPopup", kDefault);
  MainUI::HireCashierPopup::RegisterMethods();
  // The ambient world reads the hour the day clock has just advanced.
  using engine::ExecutionOrder::kLate;
  r.Register<MyLightManager>("MyLightManager", kLate);
  r.Register<LightManager>("LightManager", kLate);
  r.Register<DayNightController>("DayNightController", kLate);
  // Traffic shares kLate with the lights, so within a frame it also comes after the kEarly day
  // clock.
  r.Register<TrafficManager>("TrafficManager", kLate);
  r.Register<TrafficCar>("TrafficCar", kLate);
  // The HUD's widgets and the store computer.
  MainUI::UIController::RegisterMethods();
  r.Register<MainUI::TextLocalizedChange>("TextLocalizedChange", kDefault);
  r.Register<MainUI::GameMessage>("GameMessage", kDefault);
  r.Register<MainUI::EarnMoney>("EarnMoney", kDefault);
  r.Register<MainUI::BoxInfo>("BoxInfo", kDefault);
  r.Register<MainUI::CleanStoreUI>("CleanStoreUI", kDefault);
  // No RegisterMethods call is made for CleanStoreUI here, so another method wired on it would
  // need a line of its own like this one.
  r.RegisterMethod("CleanStore", &MainUI::CleanStoreUI::CleanStore);
  r.Register<MainUI::SuggestPanel>("SuggestPanel", kDefault);
  MainUI::SuggestPanel::RegisterMethods();
  // The computer's views and items follow in pairs: the type first, then its RegisterMethods where
  // it has one.
  r.Register<UIComputer::UIStoreController>("UIStoreController", kDefault);
  UIComputer::UIStoreController::RegisterMethods();
  r.Register<UIComputer::ComputerToggle>("ComputerToggle", kDefault);
  r.Register<UIComputer::StoreView>("StoreView", kDefault);
  UIComputer::StoreView::RegisterMethods();
  r.Register<UIComputer::ProductView>("ProductView", kDefault);
  r.Register<UIComputer::FurnitureView>("FurnitureView", kDefault);
  r.Register<UIComputer::StoreItemView>("StoreItemView", kDefault);
  UIComputer::StoreItemView::RegisterMethods();
  r.Register<UIComputer::Cart>("Cart", kDefault);
  UIComputer::Cart::RegisterMethods();
  r.Register<UIComputer::CartItem>("CartItem", kDefault);
  UIComputer::CartItem::RegisterMethods();
  r.Register<UIComputer::SetPriceView>("SetPriceView", kDefault);
  UIComputer::SetPriceView::RegisterMethods();
  r.RegisterMethod("ClickStoreTab", &TutorialManager::ClickStoreTab);
  r.RegisterMethod("ManagementClick", &TutorialManager::ManagementClick);
  // The spelling with three p's is the registered name; correcting only the string would register
  // the type under a different name.
  r.Register<CustomerAnimSuppport>("CustomerAnimSuppport", kDefault);
  r.Register<PaymentScreen>("PaymentScreen", kDefault);
  r.Register<UIItemCheckOut>("UIItemCheckOut", kDefault);
  // The type itself was registered earlier, in the kDefault gameplay block.
  r.RegisterMethod("OnSkipEnergyClick", &DeliveryManager::OnSkipEnergyClick);
  r.Register<MainUI::CashOutMainUI>("CashOutMainUI", kDefault);
  // The five checkout entry points are listed one by one; each string repeats the method's own
  // name, so a rename in the class has to be weighed against the string here.
  r.RegisterMethod("OnCreditNumber", &MainUI::CashOutMainUI::OnCreditNumber);
  r.RegisterMethod("CreditOk", &MainUI::CashOutMainUI::CreditOk);
  r.RegisterMethod("CashOutClick", &MainUI::CashOutMainUI::CashOutClick);
  r.RegisterMethod("CashOk", &MainUI::CashOutMainUI::CashOk);
  r.RegisterMethod("CashReset", &MainUI::CashOutMainUI::CashReset);
  // Level-ups, the day report, the queued offers, the boost and the management tab.
  MainUI::LevelUpPanel::RegisterMethods();
  // Like LevelUpPanel above and TimeScaleController below, this type was registered in the
  // gameplay block; only its methods are added here.
  MainUI::ReviewPopup::RegisterMethods();
  MainUI::TimeScaleController::RegisterMethods();
  r.Register<MainUI::UnlockItem>("UnlockItem", kDefault);
  r.Register<MainUI::RewardItem>("RewardItem", kDefault);
  r.Register<MainUI::DailyRevPanel>("DailyRevPanel", kDefault);
  MainUI::DailyRevPanel::RegisterMethods();
  r.Register<MainUI::RemoveAdsPopup>("RemoveAdsPopup", kDefault);
  MainUI::RemoveAdsPopup::RegisterMethods();
  r.Register<UIComputer::ManagementView>("ManagementView", kDefault);
  r.Register<UIComputer::LicensesView>("LicensesView", kDefault);
  r.Register<UIComputer::LicenseItem>("LicenseItem", kDefault);
  UIComputer::LicenseItem::RegisterMethods();
  r.Register<UIComputer::SectionView>("SectionView", kDefault);
  r.Register<UIComputer::SectionItem>("SectionItem", kDefault);
  UIComputer::SectionItem::RegisterMethods();
  r.Register<UIComputer::ServiceView>("ServiceView", kDefault);
  r.Register<UIComputer::HireCashierItem>("HireCashierItem", kDefault);
  // "Buy" is registered twice, here for HireCashierItem and below for ClearEmptyBoxItem. Only the
  // class of the member pointer tells the two apart, so the name alone does not identify the
  // method.
  r.RegisterMethod("Buy", &UIComputer::HireCashierItem::Buy);
  r.Register<UIComputer::ClearEmptyBoxItem>("ClearEmptyBoxItem", kDefault);
  r.RegisterMethod("Buy", &UIComputer::ClearEmptyBoxItem::Buy);
  // The built-in player reads what this frame's gameplay showed.
  r.Register<AutoPlay::AutoPlayer>("AutoPlayer", kLate);
}

}  // namespace Game::Scripts
