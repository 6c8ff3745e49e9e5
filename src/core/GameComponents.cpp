#include "src/core/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/core/CustomConfig.h"
#include "src/core/GameDataManager.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/TimeScaleController.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

void RegisterGameComponents() {
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  using engine::ExecutionOrder::kFirst;
  Tern_Library::Common::RegisterCommonComponents();
  auto& r = engine::ComponentRegistry::Global();
  // The tuning record must be in place before anything builds a new player.
  r.Register<CustomConfig>("CustomConfig", kFirst);
  r.Register<GameDataManager>("GameDataManager", kEarly);
  r.Register<GamePlay::DeliveryManager>("DeliveryManager", kDefault);
  r.Register<MainUI::TimeScaleController>("TimeScaleController", kDefault);
  r.Register<MainUI::LevelUpPanel>("LevelUpPanel", kDefault);
  r.Register<TutorialManager>("TutorialManager", kDefault);
}

}  // namespace Game::Scripts
