/*
 * Enters both indicator types in the engine's global component registry by name, the registry in
 * the early slot and the marker in the late one, so markers aim with the frame's final camera
 * pose.
 */
#include "src/indicators/IndicatorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/indicators/DirectionIndicator.h"
#include "src/indicators/DirectionIndicatorRegistry.h"

namespace Game::Scripts {

void RegisterIndicatorComponents() {
  using namespace Indicators;
  auto& r = engine::ComponentRegistry::Global();
  r.Register<DirectionIndicatorRegistry>("DirectionIndicatorRegistry", engine::ExecutionOrder::kEarly);
  // After the cameras of the frame have moved.
  r.Register<DirectionIndicator>("DirectionIndicator", engine::ExecutionOrder::kLate);
}

}  // namespace Game::Scripts
