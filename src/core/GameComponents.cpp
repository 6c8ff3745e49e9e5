#include "src/core/GameComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/core/CustomConfig.h"
#include "src/core/DayNightCycle.h"
#include "src/core/GameDataManager.h"
#include "src/core/GameManager.h"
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
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/SkyTime.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrashItem.h"
#include "src/hud/CashOutMainUI.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/ReviewPopup.h"
#include "src/hud/TimeScaleController.h"
#include "src/hud/UIController.h"
#include "src/player/HighlightControl.h"
#include "src/player/Player.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

void RegisterGameComponents() {
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  using engine::ExecutionOrder::kFirst;
  using namespace GamePlay;
  Tern_Library::Common::RegisterCommonComponents();
  auto& r = engine::ComponentRegistry::Global();
  // The tuning record must be in place before anything builds a new player, and the pools before
  // the coordinator rebuilds the shelves from them.
  r.Register<CustomConfig>("CustomConfig", kFirst);
  r.Register<PoolingController>("PoolingController", kFirst);
  // The coordinator replaces the player record that every other gameplay component reads, so it
  // wakes before all of them.
  r.Register<GameManager>("GameManager", kFirst + 1);
  GameManager::RegisterMethods();
  r.Register<GameDataManager>("GameDataManager", kEarly);
  r.Register<MainUI::UIController>("UIController", kEarly);
  r.RegisterMethod("ShowEndDayPanel", &MainUI::UIController::ShowEndDayPanel);
  r.Register<DayNightCycle>("DayNightCycle", kEarly);
  r.Register<SkyTime>("SkyTime", kEarly);
  r.Register<DeliveryManager>("DeliveryManager", kDefault);
  r.Register<MainUI::TimeScaleController>("TimeScaleController", kDefault);
  r.Register<MainUI::LevelUpPanel>("LevelUpPanel", kDefault);
  r.Register<MainUI::ReviewPopup>("ReviewPopup", kDefault);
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
  r.Register<Checkout>("Checkout", kDefault);
  r.Register<Customer>("Customer", kDefault);
  r.Register<CustomerController>("CustomerController", kDefault);
  r.Register<ShopInteractionPoint>("ShopInteractionPoint", kDefault);
  r.Register<MoneyObject>("MoneyObject", kDefault);
  r.Register<BusinessController>("BusinessController", kDefault);
  r.Register<CustomerAnimSuppport>("CustomerAnimSuppport", kDefault);
  r.Register<PaymentScreen>("PaymentScreen", kDefault);
  r.Register<UIItemCheckOut>("UIItemCheckOut", kDefault);
  r.RegisterMethod("OnSkipEnergyClick", &DeliveryManager::OnSkipEnergyClick);
  r.Register<MainUI::CashOutMainUI>("CashOutMainUI", kDefault);
  r.RegisterMethod("OnCreditNumber", &MainUI::CashOutMainUI::OnCreditNumber);
  r.RegisterMethod("CreditOk", &MainUI::CashOutMainUI::CreditOk);
  r.RegisterMethod("CashOutClick", &MainUI::CashOutMainUI::CashOutClick);
  r.RegisterMethod("CashOk", &MainUI::CashOutMainUI::CashOk);
  r.RegisterMethod("CashReset", &MainUI::CashOutMainUI::CashReset);
}

}  // namespace Game::Scripts
