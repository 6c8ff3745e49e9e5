#pragma once
// Turns the built-in player on for an engine: from then on every gameplay scene that runs gets
// one. On a fresh install it plays the tutorial first, as a person does.
namespace engine {
class Engine;
}

namespace Game::Scripts::AutoPlay {

/// Call before the gameplay scene loads; calling it again changes nothing.
void EnableAutoPlay(engine::Engine& engine);
/// The built-in player is on for this engine.
bool AutoPlayEnabled(engine::Engine& engine);

}  // namespace Game::Scripts::AutoPlay
