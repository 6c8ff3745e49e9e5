#pragma once
// The HUD's two checkout buttons, which the counters switch; the HUD supplies them.
#include "src/core/Supplied.h"

namespace Game::Scripts::GamePlay {

class CheckoutButtons {
 public:
  /// The button that takes the player behind a counter.
  virtual void ActiveBtnCheckout(bool status) = 0;
  /// The button that leaves the counter.
  virtual void ActiveBtnLeaveCheckout(bool status) = 0;

  /// The supplied buttons, or null.
  static CheckoutButtons* Current() { return Supplied<CheckoutButtons>::Get(); }

 protected:
  ~CheckoutButtons() = default;
};

}  // namespace Game::Scripts::GamePlay
