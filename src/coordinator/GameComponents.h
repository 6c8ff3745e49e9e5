#pragma once
// Registers the game's component types so scene files can name them: each subsystem folder adds
// its own through one function of its own, called from here in the order of the layers.

namespace Game::Scripts {

/// Adds every library and game component type with its execution order; safe to call more than once.
void RegisterGameComponents();

}  // namespace Game::Scripts
