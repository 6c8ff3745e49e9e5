#pragma once
// The six planes of a view volume, for skipping what the camera cannot see.
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Frustum {
 public:
  /// The volume of an OpenGL-style view-projection matrix (clip depth -1..1).
  static Frustum FromViewProjection(const Mat4& viewProjection);
  /// False only when the sphere lies wholly outside.
  bool IntersectsSphere(const Vec3& centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_{};  // xyz inward normal, w offset; unit normals
};

}  // namespace engine
