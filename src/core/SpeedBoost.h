#pragma once
// The double-speed boost as the world below the HUD sees it: the rate customers, passing traffic
// and the delivery countdown multiply by, and its part of a whole save. The HUD's boost button
// supplies it.
#include "src/core/Supplied.h"

namespace Game::Scripts {

class SpeedBoost {
 public:
  /// 1, or 2 while a boost runs.
  virtual float Rate() const = 0;
  /// Writes the boost's state.
  virtual void Save() const = 0;

  /// The supplied boost, or null.
  static SpeedBoost* Current() { return Supplied<SpeedBoost>::Get(); }
  /// The game speed: 1 without a boost.
  static float GameSpeed() {
    const SpeedBoost* boost = Current();
    return boost ? boost->Rate() : 1.0f;
  }

 protected:
  ~SpeedBoost() = default;
};

}  // namespace Game::Scripts
