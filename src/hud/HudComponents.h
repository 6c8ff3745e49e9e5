#pragma once
// Registers the HUD's component types: the main screen, its messages and counters, the panels and popups.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterHudComponents();

}  // namespace Game::Scripts
