/*
 * Fills the global component registry with five types under text names, each with an execution
 * order that ranks it against the others: CustomConfig comes first, GameDataManager is early, and
 * the rest take the default.
 */
#include "src/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "src/core/AnimLoadScene.h"
#include "src/core/CustomConfig.h"
#include "src/core/GameDataManager.h"
#include "src/core/Splash.h"
#include "src/core/VideoSceneController.h"

namespace Game::Scripts {

void RegisterCoreComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The tuning record must be in place before anything builds a new player.
  r.Register<CustomConfig>("CustomConfig", engine::ExecutionOrder::kFirst);
  r.Register<Splash>("Splash", engine::ExecutionOrder::kDefault);
  r.Register<VideoSceneController>("VideoSceneController", engine::ExecutionOrder::kDefault);
  VideoSceneController::RegisterMethods();
  r.Register<AnimLoadScene>("AnimLoadScene", engine::ExecutionOrder::kDefault);
  // RegisterGameComponents registers this type and CustomConfig with the same names and orders, so
  // change both places together.
  r.Register<GameDataManager>("GameDataManager", engine::ExecutionOrder::kEarly);
}

}  // namespace Game::Scripts
