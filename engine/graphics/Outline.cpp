/*
 * Registers the outline while enabled; enabling requires the registry, but disabling does nothing
 * without one.
 */
#include "engine/graphics/Outline.h"

#include "engine/app/Engine.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void Outline::OnEnable() {
  engine().RequireService<RenderRegistry>().Add(*this);
}

void Outline::OnDisable() {
  if (auto* registry = engine().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
