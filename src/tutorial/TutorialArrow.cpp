/*
 * Looks up the main camera once in Start; LateUpdate derives the yaw from the horizontal offset to
 * it.
 */
#include "src/tutorial/TutorialArrow.h"

#include <cmath>

#include "engine/scene/Camera.h"
#include "src/indicators/DirectionIndicatorRegistry.h"

namespace Game::Scripts {

void TutorialArrow::Start() {
  if (engine::Camera* camera = engine::Camera::Main())
    cameraTransform = engine::Ref<engine::SceneNode>(&camera->node());
  Indicators::DirectionIndicatorRegistry::CreateDirectionIndicator(&node(), Indicators::IndicatorKind::HideWaypoint);
}

void TutorialArrow::LateUpdate() {
  const engine::SceneNode* eye = cameraTransform.get();
  if (!eye) return;
  const engine::Vec3 d = eye->position() - node().position();
  // Straight above or below, the offset gives no direction, so the last angle stays.
  if (std::abs(d.x) + std::abs(d.z) < 1e-4f) return;
  // A camera due +x gives 90 degrees.
  node().SetEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
}

}  // namespace Game::Scripts
