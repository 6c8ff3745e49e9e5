#pragma once
// The whole save in one commit, which the coordinator supplies; a purchase of the store's
// growth saves at once.
#include "src/core/Supplied.h"

namespace Game::Scripts {

class WholeSave {
 public:
  /// Writes the whole game; false (and the player told) when it could not be written.
  virtual bool SaveGame() = 0;

  /// The supplied save, or null.
  static WholeSave* Current() { return Supplied<WholeSave>::Get(); }

 protected:
  ~WholeSave() = default;
};

}  // namespace Game::Scripts
