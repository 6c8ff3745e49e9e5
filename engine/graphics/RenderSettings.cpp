/*
 * Joins the render registry when the component is enabled and leaves it when disabled, if there is
 * one.
 */
#include "engine/graphics/RenderSettings.h"

#include "engine/app/Engine.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void RenderSettings::OnEnable() {
  engine().RequireService<RenderRegistry>().Add(*this);
}

void RenderSettings::OnDisable() {
  if (auto* registry = engine().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
