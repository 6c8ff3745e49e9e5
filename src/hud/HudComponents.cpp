/*
 * Connects the HUD to the rest of the game at registration time. It first supplies the interfaces
 * through which other code reaches the HUD, all answered by UIController, and then registers each
 * component type with its execution order and the methods that can be called by name. A type is
 * registered before its methods throughout.
 */
#include "src/hud/HudComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/MyStore.h"
#include "src/hud/BoxInfo.h"
#include "src/hud/CheatPanel.h"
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
#include "src/hud/TimeScaleController.h"
#include "src/hud/UIController.h"
#include "src/hud/UnlockItem.h"

namespace Game::Scripts {

void RegisterHudComponents() {
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  using namespace MainUI;
  auto& r = engine::ComponentRegistry::Global();
  // The HUD the world below it tells the player through; asking creates one, as the HUD's own
  // callers do.
  Supplied<HudNotices>::Supply([]() -> HudNotices* { return UIController::Instance(); });
  // The same UIController answers under another interface. The explicit return type converts its
  // pointer to the one this Supplied expects.
  Supplied<GamePlay::CheckoutButtons>::Supply([]() -> GamePlay::CheckoutButtons* { return UIController::Instance(); });
  // Looks up the store controller through the HUD on each call instead of keeping a pointer. The
  // result is null without a HUD or when its reference is empty.
  Supplied<UIComputer::UIStoreController>::Supply([]() -> UIComputer::UIStoreController* {
    UIController* hud = UIController::Instance();
    return hud ? hud->uIStoreController.get() : nullptr;
  });
  // The one type here with the early order; the panels and popups below use the default.
  r.Register<UIController>("UIController", kEarly);
  r.RegisterMethod("ShowEndDayPanel", &UIController::ShowEndDayPanel);
  UIController::RegisterMethods();
  r.Register<TimeScaleController>("TimeScaleController", kDefault);
  TimeScaleController::RegisterMethods();
  r.Register<LevelUpPanel>("LevelUpPanel", kDefault);
  LevelUpPanel::RegisterMethods();
  r.Register<ReviewPopup>("ReviewPopup", kDefault);
  ReviewPopup::RegisterMethods();
  // Several types register a method under the same name, such as Hide on this popup, LevelUpPanel,
  // RemoveAdsPopup and ReviewPopup, so a method name identifies a method only together with its
  // component type.
  r.Register<HireCashierPopup>("HireCashierPopup", kDefault);
  HireCashierPopup::RegisterMethods();
  r.Register<GameMessage>("GameMessage", kDefault);
  r.Register<EarnMoney>("EarnMoney", kDefault);
  r.Register<BoxInfo>("BoxInfo", kDefault);
  r.Register<CleanStoreUI>("CleanStoreUI", kDefault);
  // Registered directly, as this type has no RegisterMethods call here.
  r.RegisterMethod("CleanStore", &CleanStoreUI::CleanStore);
  r.Register<SuggestPanel>("SuggestPanel", kDefault);
  SuggestPanel::RegisterMethods();
  r.Register<UnlockItem>("UnlockItem", kDefault);
  r.Register<RewardItem>("RewardItem", kDefault);
  r.Register<DailyRevPanel>("DailyRevPanel", kDefault);
  DailyRevPanel::RegisterMethods();
  r.Register<RemoveAdsPopup>("RemoveAdsPopup", kDefault);
  r.Register<CheatPanel>("CheatPanel", kDefault);
  CheatPanel::RegisterMethods();
  RemoveAdsPopup::RegisterMethods();
}

}  // namespace Game::Scripts
