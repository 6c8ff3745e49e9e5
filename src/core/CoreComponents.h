#pragma once
// Registers the component types of the game's bottom layer: the tuning record and the saved shelves and cashiers.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterCoreComponents();

}  // namespace Game::Scripts
