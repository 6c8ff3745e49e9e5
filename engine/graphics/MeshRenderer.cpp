/*
 * Registers the renderer while it is enabled; enabling requires the registry, whereas disabling
 * accepts that none exists.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/app/Engine.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void MeshRenderer::OnEnable() {
  engine().RequireService<RenderRegistry>().Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* registry = engine().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
