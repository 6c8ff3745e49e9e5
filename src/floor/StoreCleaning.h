#pragma once
// Clearing the store of empty boxes and litter, which the coordinator supplies (it owns the box
// registry and the store together).
#include "src/core/Supplied.h"

namespace Game::Scripts::GamePlay {

class StoreCleaning {
 public:
  /// Every empty box but the carried one goes back to its pool, the litter is cleared and its
  /// records dropped.
  virtual void CleanStore() = 0;

  /// The supplied cleaning, or null.
  static StoreCleaning* Current() { return Supplied<StoreCleaning>::Get(); }

 protected:
  ~StoreCleaning() = default;
};

}  // namespace Game::Scripts::GamePlay
