#pragma once
// The store-review offer, a queued HUD panel.
//
// Unfinished: the offer itself (when a satisfied player is asked, the rating flow) comes with
// the popups work. Until then it never has anything to show and passes the queue on at once.
#include "src/hud/Panel.h"

namespace Game::Scripts::MainUI {

class ReviewPopup : public Panel {
 public:
  void Show() override;
};

}  // namespace Game::Scripts::MainUI
