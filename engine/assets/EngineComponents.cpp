#include "engine/assets/EngineComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"

namespace engine {

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Camera>("Camera", ExecutionOrder::kDefault);
  r.Register<NavMeshAgent>("NavMeshAgent", ExecutionOrder::kDefault);
  r.Register<NavMeshObstacle>("NavMeshObstacle", ExecutionOrder::kDefault);
}

}  // namespace engine
