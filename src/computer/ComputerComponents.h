#pragma once
// Registers the store computer's component types: the window, its tabs and rows, and the localised texts it shares with
// the HUD.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterComputerComponents();

}  // namespace Game::Scripts
