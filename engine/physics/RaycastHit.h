#pragma once
// What a ray or a sweep found, and whether queries see trigger volumes.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneNode;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // the world's queriesHitTriggers setting
  Ignore,
  Collide,
};

/// One hit of a ray or sweep. The pointers are valid for the current frame only.
struct RaycastHit {
  Collider* collider = nullptr;
  /// The collider's node.
  SceneNode* node = nullptr;
  /// The rigid body the collider belongs to, if any.
  Rigidbody* rigidbody = nullptr;
  /// World point of contact (for sweeps: where the swept shape touches).
  Vec3 point{0, 0, 0};
  /// Surface normal at the point, facing the query.
  Vec3 normal{0, 0, 0};
  /// Distance travelled along the query's direction.
  float distance = 0;
  /// Triangle of a mesh collider, else -1.
  int triangleIndex = -1;
};

}  // namespace engine
