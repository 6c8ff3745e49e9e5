#include "engine/assets/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"

namespace engine {

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Camera>("Camera", ExecutionOrder::kDefault);
  r.Register<AudioSource>("AudioSource", ExecutionOrder::kDefault);
}

}  // namespace engine
