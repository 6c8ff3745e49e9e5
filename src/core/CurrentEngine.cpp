/*
 * Gives game code the running engine by reference, aborting when there is none, so callers need no
 * null check.
 */
#include "src/core/CurrentEngine.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Game::Scripts {

engine::Engine& CurrentEngine() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    engine::LogError("game code ran without an engine");
    std::abort();
  }
  return *e;
}

}  // namespace Game::Scripts
