#pragma once
// Static world geometry for systems that bake it (the navigation mesh). Components that are
// solid, unmoving parts of the world implement StaticGeometrySource; bakers collect them from
// the scene without knowing their types.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// World-space triangles; `walkable` false marks surfaces that must never carry a walker.
struct GeometryBuffer {
  /// Triangles [firstTriangle, firstTriangle + triangleCount) that close one solid which every
  /// vertical line meets in at most one interval (box, sphere, capsule, cylinder).
  struct Solid {
    int firstTriangle = 0;
    int triangleCount = 0;
  };

  std::vector<Vec3> vertices;
  std::vector<int> indices;             // three per triangle
  std::vector<unsigned char> walkable;  // one per triangle
  /// Bakers fill these from their lowest to their highest surface; triangles outside every solid
  /// are open surfaces (a hollow mesh stays hollow).
  std::vector<Solid> solids;
  /// Adds the closed box `size` around `center` in the space of `toWorld`, as a solid.
  void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool isWalkable = true);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable = true);
  /// Declares the triangles added since `firstTriangle` one solid.
  void MarkSolid(size_t firstTriangle);
  /// Appends another buffer's triangles and solids.
  void Append(const GeometryBuffer& other);
  size_t triangleCount() const { return indices.size() / 3; }
};

/// Implemented by components that contribute solid static geometry.
class StaticGeometrySource {
 public:
  virtual ~StaticGeometrySource() = default;
  /// Whether this source counts now (enabled, not a trigger, not moving).
  virtual bool ContributesStaticGeometry() const = 0;
  /// Appends world-space triangles.
  virtual void AppendStaticGeometry(GeometryBuffer& out) const = 0;
};

}  // namespace engine
