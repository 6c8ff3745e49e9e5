#include "src/coordinator/GameSupplies.h"

#include "src/coordinator/GameManager.h"
#include "src/core/AdBreaks.h"
#include "src/core/DayClock.h"
#include "src/core/GameDataManager.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreStatus.h"
#include "src/player/Player.h"

namespace Game::Scripts {

void SupplyLowerFolders() {
  Supplied<DayClock>::Supply([]() -> DayClock* { return GameManager::instance; });
  Supplied<AdBreaks>::Supply([]() -> AdBreaks* { return GameManager::instance; });
  Supplied<GameDataManager>::Supply([]() -> GameDataManager* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->gameDataManager.get() : nullptr;
  });
  Supplied<GamePlay::TagPriceChanges>::Supply([]() -> GamePlay::TagPriceChanges* {
    GameManager* gm = GameManager::instance;
    return gm ? &gm->_OnChangeTagPrice : nullptr;
  });
  Supplied<GamePlay::FloorPlayer>::Supply([]() -> GamePlay::FloorPlayer* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->player.get() : nullptr;
  });
  Supplied<GamePlay::MyStore>::Supply([]() -> GamePlay::MyStore* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->store.get() : nullptr;
  });
  Supplied<GamePlay::BoxLoader>::Supply([]() -> GamePlay::BoxLoader* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->boxLoader.get() : nullptr;
  });
  Supplied<GamePlay::StoreStatus>::Supply([]() -> GamePlay::StoreStatus* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->storeStatus.get() : nullptr;
  });
  GamePlay::BoxLoader::LooseBoxParent::Supply([]() -> engine::SceneNode* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->boxSpawnPosition.get() : nullptr;
  });
}

}  // namespace Game::Scripts
