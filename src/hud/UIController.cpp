#include "src/hud/UIController.h"

#include "engine/locale/Localization.h"
#include "engine/ui/Label.h"
#include "src/core/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/player/Player.h"

namespace Game::Scripts::MainUI {

void UIController::ShowMessage(const std::string& mess, const engine::Colour& aColor) {
  engine::LogInfo("message {}", mess);
  recentMessages.push_back({mess, aColor});
  while (recentMessages.size() > kRecentMessages) recentMessages.pop_front();
}

void UIController::ShowMainMess(const std::string& constValue) {
  auto* gm = GameManager::instance;
  if (gm && gm->player && gm->player->state != GamePlay::Character::Player::STATE::IDLE) return;
  mainMessKey = constValue;
  if (auto* label = mainMess.get()) {
    label->text = engine().RequireService<engine::Localization>().Get(constValue);
    label->colour = {1, 1, 1, 1};
    label->node().SetActive(true);
  }
}

void UIController::HideMainMess() {
  mainMessKey.clear();
  if (auto* label = mainMess.get()) label->node().SetActive(false);
}

void UIController::ActiveBtnEndDay(bool status) {
  endDayShown = status;
  if (auto* b = btnEndDay.get()) b->SetActive(status);
}

void UIController::ActiveBtnLeaveCheckout(bool status) {
  leaveCheckoutShown = status;
  if (auto* b = btnLeave.get()) b->SetActive(status);
  if (auto* d = defaultButton.get()) d->SetActive(!status);
}

void UIController::ActiveBtnCheckout(bool status) {
  checkoutShown = status;
}

void UIController::ActiveMoveShelf(bool status) {
  moveShelfShown = status;
}

void UIController::ShowEndDayPanel() {
  ActiveBtnEndDay(false);
  // Until the day report exists it closes at once: the report's closing starts the new day and
  // keeps the money as yesterday's balance.
  if (auto* gm = GameManager::instance) gm->OnEndDay();
  PlayerDataPref::SetYesterdayBalance(PlayerDataPref::userData().money);
}

void UIController::ShowWaitingPanel() {
  while (!waitingShowPanel.empty()) {
    engine::Ref<Panel> next = waitingShowPanel.front();
    waitingShowPanel.erase(waitingShowPanel.begin());
    if (Panel* panel = next.get()) {
      panel->Show();
      return;
    }
  }
}

void UIController::SetLocalized(engine::Label* label, const std::string& key, int argument) {
  if (!label) return;
  label->text = label->engine().RequireService<engine::Localization>().Format(key, argument);
}

}  // namespace Game::Scripts::MainUI
