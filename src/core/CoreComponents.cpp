#include "src/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/core/CustomConfig.h"
#include "src/core/GameDataManager.h"

namespace Game::Scripts {

void RegisterCoreComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The tuning record must be in place before anything builds a new player.
  r.Register<CustomConfig>("CustomConfig", engine::ExecutionOrder::kFirst);
  r.Register<GameDataManager>("GameDataManager", engine::ExecutionOrder::kEarly);
}

}  // namespace Game::Scripts
