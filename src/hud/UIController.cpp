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

namespace {
void Switch(const engine::Ref<engine::SceneNode>& widget, bool status) {
  if (auto* n = widget.get()) n->SetActive(status);
}
}  // namespace

bool UIController::Shown(const engine::Ref<engine::SceneNode>& widget) {
  const auto* n = widget.get();
  return n && n->activeSelf();
}

void UIController::ActiveBtnCheckout(bool status) {
  checkoutShown = status;
  Switch(btnCheckout, status);
  if (status) ShowMainMess("_tapCheckOut");
}

void UIController::ActiveMoveShelf(bool status) {
  moveShelfShown = status;
  Switch(moveSheflGroup, status);
}

void UIController::ActiveBtnComputer(bool status) {
  Switch(btnComputer, status);
  if (status) ShowMainMess("_tapLaptop");
}

void UIController::ActiveBtnPickUp(bool status) {
  Switch(btnPickUp, status);
  if (status) ShowMainMess("_tapPickup");
}

void UIController::ActiveBtnSetPrice(bool status) {
  Switch(btnSetPr, status);
  if (status) ShowMainMess("_tapSetPrice");
}

void UIController::ActiveBtnStore(bool active, int currentStatus) {
  // STATUS: OPEN = 0, CLOSE = 1.
  const bool closed = currentStatus == 1;
  Switch(btnOpenStore, active && closed);
  Switch(btnCloseStore, active && !closed);
  if (active) ShowMainMess(closed ? "_open" : "_close");
}

void UIController::ActiveBtnMove(bool status) {
  Switch(btnMove, status);
  if (status) ShowMainMess("_holdToMove");
}

void UIController::ActiveBtnBoxPlayer(bool status) {
  Switch(btnDropBox, status);
  Switch(btnThrow, status);
  Switch(btnRestoreItem, status);
}

void UIController::ActiveBtnOpen(bool status) { Switch(btnOpen, status); }
void UIController::ActiveBtnClose(bool status) { Switch(btnClose, status); }
void UIController::ActiveBtnPlace(bool status) { Switch(btnPlace, status); }
void UIController::ActiveBtnThrowTrash(bool status) { Switch(btnThrowTrash, status); }
void UIController::ActiveBtnBusiness(bool status) { Switch(btnBusiness, status); }
void UIController::ActiveBtnPickTrash(bool status) { Switch(btnPickTrash, status); }
void UIController::ActiveBtnSetName(bool) {}

void UIController::ShowSuggestEnergy(const std::string& position) {
  suggestionShown = "out_of_energy_" + position;
  engine::LogInfo("suggestion {}", suggestionShown);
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
