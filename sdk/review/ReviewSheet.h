#pragma once
// The sandbox review service's rating sheet, built from engine UI widgets over everything else:
// a dimmed screen, a panel labelled as the test service, five star buttons, "Submit" and
// "Not now". Either button closes it; what the player chose goes to the log only, as a store
// reports nothing back to the game.
#include <functional>

#include "engine/scene/Object.h"

namespace engine {
class Engine;
class SceneNode;
class Button;
}  // namespace engine

namespace sdk {

class ReviewSheet {
 public:
  /// Draws above every game canvas.
  static constexpr int kSortingOrder = 30000;

  /// Builds the sheet in the persistent scene; `closed` runs once with the stars chosen (0 for
  /// "Not now") when the player closes it.
  static engine::SceneNode* Open(engine::Engine& engine, std::function<void(int stars)> closed);
  /// The sheet's buttons by name ("Star1" ... "Star5", "Submit", "NotNow"), for tests and tools.
  static engine::Button* FindButton(engine::SceneNode& sheet, const char* name);
};

}  // namespace sdk
