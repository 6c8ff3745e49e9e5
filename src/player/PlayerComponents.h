#pragma once
// Registers the player's component types: the controller with its look probe, the cameras and the hold buttons.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterPlayerComponents();

}  // namespace Game::Scripts
