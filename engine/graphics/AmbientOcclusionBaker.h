#pragma once
// Ambient occlusion of static surfaces, baked per vertex: rays leave each vertex over the
// hemisphere of its normal, and the boxes they meet within reach (walls, floor, ceiling, fittings)
// darken it, the more the closer. Corners, the floor along the walls and the ceiling around the
// lamps come out darker, which keeps a flat-lit room from looking like a drawing.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AmbientOcclusionBaker {
 public:
  struct Settings {
    /// Distance beyond which nothing occludes, world units.
    float reach = 1.2f;
    /// Share of the light a fully hidden vertex loses.
    float strength = 0.55f;
    int rays = 24;
  };

  AmbientOcclusionBaker();
  explicit AmbientOcclusionBaker(Settings settings);

  /// A box occluder: `unitCubeToWorld` places the cube -0.5..0.5 in the world (its size folded
  /// in). Surfaces of the same `owner` never occlude themselves.
  void AddOccluder(const Mat4& unitCubeToWorld, int owner);
  /// Sorts the occluders into a grid of the ground; call after the last AddOccluder.
  void Prepare();
  /// How open a point is, 1 - strength (hidden) to 1 (nothing near); `normal` is unit length.
  float Openness(const Vec3& point, const Vec3& normal, int owner) const;

  size_t occluderCount() const { return boxes_.size(); }

 private:
  struct Box {
    Mat4 worldToUnit;
    Vec3 lo, hi;  // world bounds
    int owner;
  };
  // The distance along the ray to the box, or a negative value for a miss.
  static float Hit(const Box& box, const Vec3& origin, const Vec3& direction, float reach);

  Settings settings_;
  std::vector<Box> boxes_;
  std::vector<Vec3> hemisphere_;  // cosine-weighted directions around +Y
  Vec2 gridOrigin_{0};
  float cell_ = 2;
  int width_ = 0, depth_ = 0;
  std::vector<std::vector<int>> cells_;
  // Scratch of Openness: the occluders near the point and which were already looked at.
  mutable std::vector<int> nearby_;
  mutable std::vector<int> seen_;
  mutable int stamp_ = 0;
};

}  // namespace engine
