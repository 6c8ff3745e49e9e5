#pragma once
// What the HUD asks of the player: whether they stand idle (the main hint line waits), the
// price label they look at, letting go of a held move, and holding them still while a popup is
// open. The coordinator supplies its player.
#include "src/core/Supplied.h"

namespace Game::Scripts::GamePlay {
class DisplayPriceControl;
}

namespace Game::Scripts::MainUI {

class HudPlayer {
 public:
  virtual bool Idle() const = 0;
  /// The price label looked at, or null.
  virtual GamePlay::DisplayPriceControl* TargetedPrice() const = 0;
  /// The move button was let go of or hidden.
  virtual void MoveShelfOnUp() = 0;
  virtual void Lock() = 0;
  virtual void Release() = 0;

  /// The supplied player, or null.
  static HudPlayer* Current() { return Supplied<HudPlayer>::Get(); }

 protected:
  ~HudPlayer() = default;
};

}  // namespace Game::Scripts::MainUI
