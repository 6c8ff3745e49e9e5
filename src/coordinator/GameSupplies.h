#pragma once
// What the coordinator hands down to the folders below it, each through the narrow query that
// folder declares: the day's clock, the ad gate, the whole save, the store's cleaning, the cashiers, the player (on the
// floor, at a counter and on the HUD) and its scene rig, the till panel, the store and its sign, the box registry and
// its spawn point, the data manager and the shelf price signal.

namespace Game::Scripts {

/// Sets every query to read the live coordinator, so each reads null while there is none.
void SupplyLowerFolders();

}  // namespace Game::Scripts
