// The built-in player and the panels that cover the HUD: the level-up reward, the day's report,
// offers and reviews (declined), the price popup, the suggestion and the computer; and the end of
// the day.
#include "src/autoplay/AutoPlayer.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/UIStoreController.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/ReviewPopup.h"
#include "src/hud/SuggestPanel.h"
#include "src/hud/UIController.h"

namespace Game::Scripts::AutoPlay {

namespace {

template <class T>
T* PanelOf(const engine::Ref<MainUI::Panel>& panel) {
  return dynamic_cast<T*>(panel.get());
}
}  // namespace

bool AutoPlayer::PanelsOpen() const {
  const MainUI::UIController& h = hud();
  const auto* removeAds = PanelOf<MainUI::RemoveAdsPopup>(h.removeAdsPopup);
  const auto* review = PanelOf<MainUI::ReviewPopup>(h.reviewPopup);
  return (h.setPriceView && h.setPriceView->shown()) || (h.suggestPanel && h.suggestPanel->shown()) ||
         (h.uIStoreController && h.uIStoreController->IsOpen()) || (h.levelUpPanel && h.levelUpPanel->isShown()) ||
         (h.dailyRevPanel && h.dailyRevPanel->isOpen()) || (h.hireCashierPopup && h.hireCashierPopup->shown()) ||
         (removeAds && removeAds->isShown()) || (review && review->isShown());
}

engine::Routine AutoPlayer::HandlePanels() {
  MainUI::UIController& h = hud();
  hands_->ReleaseAll();
  const std::string resumed = activity_;
  // The level-up panel stops the game clock until its reward is taken; the doubled reward is
  // worth a video when one is on offer.
  if (auto* panel = h.levelUpPanel.get(); panel && panel->isShown()) {
    SetActivity("reward");
    co_await DoubleLevelUpReward();
  }
  if (auto* panel = h.levelUpPanel.get(); panel && panel->isShown()) {
    co_await PressCalling(engine::Ref<engine::SceneNode>(&panel->node()), "Hide", kButtonFrames);
    if (pressed_) Count("takeReward");
    co_await Idle(3);
  }
  if (auto* report = h.dailyRevPanel.get(); report && report->isOpen()) {
    SetActivity("endDay");
    // The tax comes back for energy while energy is plentiful; otherwise the report is closed.
    const bool refund = report->taxTaken > 0 && report->energyCost <= Energy() - 2 * kEnergyReserve;
    co_await PressCalling(engine::Ref<engine::SceneNode>(&report->node()), refund ? "FreeTax" : "NoThanks",
                          kButtonFrames);
    if (pressed_) Count(refund ? "refundTax" : "closeReport");
    if (!pressed_ && refund)
      co_await PressCalling(engine::Ref<engine::SceneNode>(&report->node()), "NoThanks", kButtonFrames);
    co_await Idle(3);
  }
  if (auto* popup = h.hireCashierPopup.get(); popup && popup->shown()) co_await HirePopup();
  // Offers of purchases and reviews are declined.
  if (auto* offer = PanelOf<MainUI::RemoveAdsPopup>(h.removeAdsPopup); offer && offer->isShown()) {
    co_await PressCalling(engine::Ref<engine::SceneNode>(&offer->node()), "Hide", kButtonFrames);
    if (pressed_) Count("closeOffer");
  }
  if (auto* review = PanelOf<MainUI::ReviewPopup>(h.reviewPopup); review && review->isShown()) {
    co_await PressCalling(engine::Ref<engine::SceneNode>(&review->node()), "Hide", kButtonFrames);
    if (pressed_) Count("closeReview");
  }
  if (auto* view = h.setPriceView.get(); view && view->shown()) co_await PriceInPopup();
  if (auto* suggest = h.suggestPanel.get(); suggest && suggest->shown()) {
    // Nothing to watch or buy: close it.
    for (const char* content : {"MoneyContent/BtnClose", "EnergyContent/BtnClose"})
      if (engine::SceneNode* close = suggest->node().Find(content); close && Shown(close)) {
        hands_->Press(*close);
        Count("closeSuggestion");
      }
  }
  if (auto* computer = h.uIStoreController.get(); computer && computer->IsOpen()) co_await CloseComputer();
  co_await Idle(1);
  SetActivity(resumed);
}

engine::Routine AutoPlayer::EndDay() {
  SetActivity("endDay");
  hands_->ReleaseAll();
  co_await PressWhenShown(hud().btnEndDay, kButtonFrames);
  if (pressed_) Count("endDay");
  co_await Idle(5);
}

}  // namespace Game::Scripts::AutoPlay
