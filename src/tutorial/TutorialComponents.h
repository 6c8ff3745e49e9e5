#pragma once
// Registers the tutorial's component types, the buttons of its panels and the hooks the
// computer's tabs call by name.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterTutorialComponents();

}  // namespace Game::Scripts
