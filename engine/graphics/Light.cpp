/*
 * Decides whether a light can add anything and keeps the render registry in step with the
 * component being switched on and off.
 */
#include "engine/graphics/Light.h"

#include "engine/app/Engine.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

bool Light::contributes() const {
  // The negated comparison also turns away a NaN intensity.
  if (!isActiveAndEnabled() || !(intensity > 0)) return false;
  return type == LightType::Directional || range > 0;
}

void Light::OnEnable() {
  engine().RequireService<RenderRegistry>().Add(*this);
}

void Light::OnDisable() {
  if (auto* registry = engine().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
