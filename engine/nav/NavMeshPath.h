#pragma once
// Results of navigation queries: paths with their status, and hits on the mesh.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Whether a path reaches its target.
enum class NavMeshPathStatus {
  PathComplete = 0,  // ends at the target
  PathPartial = 1,   // the target is off the mesh or unreachable: ends at the nearest reachable point
  PathInvalid = 2,   // no path (the start is off the mesh)
};

/// A walkable path as the corners of a polyline on the mesh.
struct NavMeshPath {
  std::vector<Vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  /// Length of the polyline.
  float Length() const;
};

/// A point found on the mesh.
struct NavMeshHit {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  /// Sampling: a point was found. Raycast: the ray was stopped by the mesh's edge.
  bool hit = false;
};

}  // namespace engine
