/*
 * Joins an obstacle to the navigation mesh while it is enabled and judges for the mesh whether it
 * has moved or outgrown its hole. Enabling registers it; disabling and destroying share one exit
 * that works once. The checks compare pose snapshots and change nothing.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneNode.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
  nav_ = &engine().RequireService<NavMesh>();
  nav_->Register(*this);
}

void NavMeshObstacle::OnDisable() {
  Leave();
}

void NavMeshObstacle::OnDestroy() {
  Leave();
}

void NavMeshObstacle::Leave() {
  if (!nav_) return;
  nav_->Unregister(*this);
  nav_ = nullptr;
}

NavMeshObstacle::Pose NavMeshObstacle::CurrentPose() const {
  Pose p;
  p.position = node().TransformPoint(center);
  p.rotation = node().rotation();
  p.scale = node().lossyScale();
  p.shape = shape;
  p.center = center;
  p.size = size;
  p.radius = radius;
  p.height = height;
  return p;
}

namespace {
bool Near(const Vec3& a, const Vec3& b, float eps) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}
}  // namespace

bool NavMeshObstacle::SamePlace(const Pose& a, const Pose& b) {
  constexpr float kEps = 1e-5f;
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  return Near(a.position, b.position, kEps) && std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f &&
         Near(a.scale, b.scale, kEps);
}

bool NavMeshObstacle::NeedsRecarve(const Pose& carved, const Pose& now) const {
  // Turning by less than this keeps the hole; any real turn of a shelf is far more.
  constexpr float kTurnDegrees = 0.5f;
  constexpr float kEps = 1e-4f;
  // Distance is measured from the carved pose, so slow drift adds up: with a threshold of 0.1, one
  // move of 0.06 keeps the hole and a second in the same direction (0.12) redoes it.
  if (glm::distance(carved.position, now.position) > std::max(carvingMoveThreshold, 0.0f)) return true;
  if (AngleBetween(carved.rotation, now.rotation) > kTurnDegrees) return true;
  return !Near(carved.scale, now.scale, kEps) || carved.shape != now.shape || !Near(carved.size, now.size, kEps) ||
         std::abs(carved.radius - now.radius) > kEps || std::abs(carved.height - now.height) > kEps;
}

}  // namespace engine
