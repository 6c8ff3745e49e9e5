/*
 * Builds one headless engine on the first call, after emptying the log's console sink and
 * registering the game's components; later calls return that same engine.
 */
#include "fuzz/FuzzEngine.h"

#include <memory>

#include "src/coordinator/GameComponents.h"

namespace grocer::fuzz {

engine::Engine& FuzzEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::Logger::Instance().SetConsoleSink({});
    Game::Scripts::RegisterGameComponents();
    engine::EngineOptions options;
    options.headless = true;
    return std::make_unique<engine::Engine>(options);
  }();
  return *engine;
}

}  // namespace grocer::fuzz
