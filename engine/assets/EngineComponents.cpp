#include "engine/assets/EngineComponents.h"

#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"

namespace engine {

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Camera>("Camera", ExecutionOrder::kDefault);
  r.Register<MeshRenderer>("MeshRenderer", ExecutionOrder::kDefault);
  r.Register<Light>("Light", ExecutionOrder::kDefault);
  r.Register<RenderSettings>("RenderSettings", ExecutionOrder::kDefault);
  r.Register<Outline>("Outline", ExecutionOrder::kDefault);
}

}  // namespace engine
