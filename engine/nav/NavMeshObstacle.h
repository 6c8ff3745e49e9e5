#pragma once
// Furniture that can move or go away: it is cut out of the navigation mesh (carved) where it
// stands, and the hole follows it when it moves or rotates and closes when it is disabled or
// destroyed. A non-carving obstacle is only steered around by agents.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMesh;

enum class NavMeshObstacleShape { Cylinder = 0, Box = 1 };

/// An obstacle that changes the navigation mesh at run time.
class NavMeshObstacle final : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vec3 center{0, 0, 0};  // in the node's space
  Vec3 size{1, 1, 1};    // box, in the node's space
  float radius = 0.5f;   // cylinder
  float height = 1;      // cylinder
  bool carve = true;
  /// A moving obstacle is carved only once it has stood still for carvingTimeToStationary.
  bool carveOnlyStationary = true;
  float carvingMoveThreshold = 0.1f;     // smaller moves keep the old hole
  float carvingTimeToStationary = 0.5f;  // game seconds

  template <class V>
  void VisitFields(V& v) {
    v("shape", shape);
    v("center", center);
    v("size", size);
    v("radius", radius);
    v("height", height);
    v("carve", carve);
    v("carveOnlyStationary", carveOnlyStationary);
    v("carvingMoveThreshold", carvingMoveThreshold);
    v("carvingTimeToStationary", carvingTimeToStationary);
  }

  /// Whether its hole has been asked of the mesh (applied by the next frame at the latest).
  bool carving() const { return carved_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMesh;
  void Leave();

  // What the carve depends on, to see when it must be redone.
  struct Pose {
    Vec3 position{0, 0, 0};  // world centre of the shape
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    float radius = 0;
    float height = 0;
  };

  Pose CurrentPose() const;
  /// Same transform (field changes are not movement).
  static bool SamePlace(const Pose& a, const Pose& b);
  /// Whether a hole carved at `carved` no longer fits the obstacle at `now`.
  bool NeedsRecarve(const Pose& carved, const Pose& now) const;

  NavMesh* nav_ = nullptr;
  unsigned int ref_ = 0;  // tile-cache obstacle
  bool carved_ = false;
  bool warnedTooBig_ = false;
  bool warnedFull_ = false;
  Pose carvedPose_;
  Pose lastPose_;
  double lastMoveTime_ = -1e30;
  // Non-carving obstacles stand in the crowd as agents that never move.
  int crowdIndex_ = -1;
  uint64_t anchorPoly_ = 0;
  Vec3 anchor_{0, 0, 0};
};

}  // namespace engine
