/*
 * Moves the node a fraction of the remaining way to its target, so it slows as it nears. With
 * smoothSpeed 5 and a 0.02 s frame, the fraction is 0.1.
 */
#include "src/player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"

namespace Game::Scripts::GamePlay {

void CameraFollow::LateUpdate() {
  const engine::SceneNode* target = playerCameraTransform.get();
  if (!target) return;
  const float dt = time().deltaTime();
  const float move = std::clamp(smoothSpeed * dt, 0.0f, 1.0f);
  const float turn = std::clamp(smoothRotate * dt, 0.0f, 1.0f);
  // Catches NaN, which passes through the clamp and would stay in the node's position.
  if (!std::isfinite(move) || !std::isfinite(turn)) return;
  engine::SceneNode& self = node();
  self.SetPositionAndRotation(glm::mix(self.position(), target->position(), move),
                              glm::normalize(glm::slerp(self.rotation(), target->rotation(), turn)));
}

}  // namespace Game::Scripts::GamePlay
