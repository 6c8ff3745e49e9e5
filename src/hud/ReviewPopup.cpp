#include "src/hud/ReviewPopup.h"

#include "src/hud/UIController.h"

namespace Game::Scripts::MainUI {

void ReviewPopup::Show() {
  if (auto* hud = UIController::Instance()) hud->ShowWaitingPanel();
}

}  // namespace Game::Scripts::MainUI
