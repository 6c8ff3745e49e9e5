#pragma once
// Registers the direction indicators' component types.

namespace Game::Scripts {

/// Adds this folder's component types with their execution orders; called once per registration
/// of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterIndicatorComponents();

}  // namespace Game::Scripts
