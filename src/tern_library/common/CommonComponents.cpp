#include "src/tern_library/common/CommonComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tern_library/common/AnimLoadSceneDemo.h"
#include "src/tern_library/common/DDOL.h"
#include "src/tern_library/common/LoadSceneManager.h"

namespace Tern_Library::Common {

void RegisterCommonComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The hub wakes before the parts that hang under it or listen to it.
  r.Register<DDOL>("DDOL", engine::ExecutionOrder::kEarly);
  r.Register<LoadSceneManager>("LoadSceneManager", engine::ExecutionOrder::kDefault);
  r.Register<AnimLoadSceneDemo>("AnimLoadSceneDemo", engine::ExecutionOrder::kDefault);
}

}  // namespace Tern_Library::Common
