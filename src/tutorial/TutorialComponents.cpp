#include "src/tutorial/TutorialComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

void RegisterTutorialComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<TutorialManager>("TutorialManager", engine::ExecutionOrder::kDefault);
  r.RegisterMethod("ClickStoreTab", &TutorialManager::ClickStoreTab);
  r.RegisterMethod("ManagementClick", &TutorialManager::ManagementClick);
}

}  // namespace Game::Scripts
