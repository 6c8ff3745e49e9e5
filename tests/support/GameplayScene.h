#pragma once
// The real "Gameplay" scene on a fresh engine: the coordinator, the store, the pools and the HUD
// as the game runs them.
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "tests/support/EngineTest.h"

namespace grocer::testing {

/// Test-only set-up: unless a test saved a tutorial step of its own, it plays the game of a player
/// who has finished the tutorial, as if the first day had been played.
inline void FinishTutorialUnlessSaved(engine::Engine& e) {
  if (!e.prefs().HasKey("PlayerTutorialStep")) e.prefs().SetInt("PlayerTutorialStep", 24);
}

inline bool LoadGameplay(engine::Engine& e) {
  Game::Scripts::RegisterGameComponents();
  FinishTutorialUnlessSaved(e);
  // The game is played as on the phone it was designed for: the on-screen stick is shown.
  e.device().hasTouchScreen = true;
  return e.scenes().LoadSceneNow("Gameplay") && Game::Scripts::GameManager::instance;
}

/// A fixture whose engine can be restarted on the same SQLite data folder.
class GameplayTest : public EngineTest {
 protected:
  Game::Scripts::GameManager& gm() { return *Game::Scripts::GameManager::instance; }
  /// A new engine on `dir` (SQLite), with the gameplay scene loaded and one frame run.
  void StartOn(const std::filesystem::path& dir) {
    engine.reset();
    auto options = TestEngineOptions();
    options.dataDir = dir;
    engine = std::make_unique<engine::Engine>(options);
    ASSERT_TRUE(LoadGameplay(*engine));
    Step();
  }
  /// Quits as the application does (a full save, flushed) and drops the engine.
  void QuitEngine() {
    engine->Quit();
    engine.reset();
  }
};

}  // namespace grocer::testing
