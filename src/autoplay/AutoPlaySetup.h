#pragma once
// Turns the built-in player on for an engine: from then on every gameplay scene that runs gets
// one. A fresh install starts with the tutorial marked finished, since the built-in player does
// not play the tutorial.
namespace engine {
class Engine;
}

namespace Game::Scripts::AutoPlay {

/// The tutorial step a fresh autoplay run starts at (finished).
inline constexpr int kFinishedTutorialStep = 24;

/// Call before the gameplay scene loads; calling it again changes nothing.
void EnableAutoPlay(engine::Engine& engine);
/// The built-in player is on for this engine.
bool AutoPlayEnabled(engine::Engine& engine);

}  // namespace Game::Scripts::AutoPlay
