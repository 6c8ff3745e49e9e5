#pragma once
// What the floor and the people on it ask of the player: where they stand, the box in their
// hands, and furniture unpacked into them. The coordinator supplies its player.
#include <string>

#include "engine/core/Math.h"
#include "src/core/Supplied.h"

namespace Game::Scripts::GamePlay {

class CardBox;

class FloorPlayer {
 public:
  virtual engine::Vec3 Position() const = 0;
  /// The carried box, or null.
  virtual CardBox* HeldBox() const = 0;
  /// A new piece of furniture unpacked from the carried box.
  virtual void CreateFuniture(const std::string& furnitureTemplate) = 0;

  /// The supplied player, or null.
  static FloorPlayer* Current() { return Supplied<FloorPlayer>::Get(); }

 protected:
  ~FloorPlayer() = default;
};

}  // namespace Game::Scripts::GamePlay
