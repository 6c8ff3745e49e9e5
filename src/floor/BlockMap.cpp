/*
 * Deactivates its node if the store level is already 21 or more when Start runs.
 */
#include "src/floor/BlockMap.h"

#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::GamePlay {

void BlockMap::Start() {
  if (PlayerDataPref::userData().storeLevel > kOpenAboveLevel) node().SetActive(false);
}

}  // namespace Game::Scripts::GamePlay
