#pragma once
// Registers the store floor's component types: shelves, boxes, delivery, the store building and its pools, the ambient
// world.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterFloorComponents();

}  // namespace Game::Scripts
