#pragma once
// Registers the built-in player's component type.

namespace Game::Scripts::AutoPlay {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterAutoPlayComponents();

}  // namespace Game::Scripts::AutoPlay
