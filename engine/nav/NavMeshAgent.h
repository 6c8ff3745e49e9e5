#pragma once
// A character that walks the navigation mesh: it is given a destination, plans a path, and a
// Detour crowd steers it along, around obstacles and other agents, after every frame's updates.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMesh;

/// How carefully an agent steers around other agents.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

/// A walking agent on the scene's navigation mesh. Its node's position is its feet.
class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;          // top speed, units per second
  float angularSpeed = 120;    // turn rate towards the movement, degrees per second
  float acceleration = 8;      // units per second squared
  float stoppingDistance = 0;  // stops this far from the end of the path
  float radius = 0.3f;
  float height = 1.8f;
  float baseOffset = 0;     // height of the node above the mesh
  bool autoBraking = true;  // slows down in time to stop at the end of the path
  /// 0 most important .. 99 least: an agent steers around agents of its own or higher
  /// importance and, when every agent near it is less important, walks on and lets them steer.
  int avoidancePriority = 50;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  bool updatePosition = true;  // the node follows the agent
  bool updateRotation = true;  // the node turns towards the movement
  /// Holds the agent where it is (it brakes); the path is kept and walked on when cleared.
  bool isStopped = false;

  template <class V>
  void VisitFields(V& v) {
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("baseOffset", baseOffset);
    v("autoBraking", autoBraking);
    v("avoidancePriority", avoidancePriority);
    v("obstacleAvoidanceType", obstacleAvoidanceType);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
  }

  /// Plans a path to `target` and walks it. A target off the mesh or cut off gives a partial
  /// path to the nearest reachable point (logged once). False when the agent is not on the mesh.
  bool SetDestination(const Vec3& target);
  /// The destination asked for last (the agent's position when it has none).
  const Vec3& destination() const { return destination_; }
  /// Drops the path; the agent brakes to a stop.
  void ResetPath();
  /// Moves the agent to the mesh point nearest `position` at once and drops its path; false
  /// when no mesh is near.
  bool Warp(const Vec3& position);

  /// Path length left to the end of the path; 0 without a path, infinite while pending.
  float remainingDistance() const;
  /// The corner of the path the agent is heading for.
  Vec3 steeringTarget() const;
  Vec3 velocity() const;
  /// The velocity the agent wants, avoidance included.
  Vec3 desiredVelocity() const;
  /// Where the simulation has the agent (its node follows when updatePosition).
  Vec3 nextPosition() const;
  /// The end of the current path: the destination, or the nearest reachable point to it.
  Vec3 pathEndPosition() const;
  bool hasPath() const;
  /// A destination is set but its path waits for the agent to be back on the mesh.
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const { return status_; }
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMesh;
  void Leave();

  NavMesh* nav_ = nullptr;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  Vec3 destination_{0, 0, 0};
  Vec3 pathEnd_{0, 0, 0};
  NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
  bool arrived_ = false;
  float brakeSpeed_ = std::numeric_limits<float>::infinity();
  bool avoidanceSuppressed_ = false;
  bool warnedPlacement_ = false;
  bool warnedDestination_ = false;
  uint64_t planVersion_ = 0;
  uint64_t placeVersion_ = 0;
  uint64_t lastNodeVersion_ = 0;
  Vec3 lastWrittenPosition_{0, 0, 0};
  mutable uint64_t remainingTick_ = 0;
  mutable float remainingCache_ = 0;
};

}  // namespace engine
