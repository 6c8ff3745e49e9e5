#pragma once
// The navigation mesh: baked with Recast from the static geometry of the loaded scenes, kept in
// a Detour tile cache so carved obstacles (furniture that moves) update it tile by tile, queried
// for points, paths and rays, and walked by NavMeshAgents on a Detour crowd.
//
// What static geometry must provide (StaticGeometrySource): world-space triangles of solid,
// unmoving things. Closed solids go in as solids (GeometryBuffer::AddBox does it): their inside
// and the space under them are filled, so a box shelf leaves nothing walkable inside or under it.
// Other triangles are open surfaces, and Recast walks on any surface facing up: a hollow mesh
// leaves walkable ground inside or under it. Triangles marked not walkable never carry a walker.
// After the bake, connected areas that hold no seed (settings) are off the world: when they are
// only the tops of solids taller than a step (furniture, walls) they are removed; other ones (a
// closed room, the inside of a hollow mesh) stay as marked islands that agents and queries never
// use and that FindUnreachable reports. Sources on a node with a NavMeshObstacle (or below one)
// are not baked: that furniture is carved at run time instead. Nor are sources on or below a
// NavMeshAgent: a walking character is no part of the ground.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
struct GeometryBuffer;

/// A polygon of the mesh as the reachability check reports it.
struct NavMeshPolygon {
  Vec3 center{0, 0, 0};
  float area = 0;
  /// Marked as an island at the bake (never used by agents).
  bool island = false;
};

/// What can be walked to from a point.
struct NavMeshReachability {
  bool startOnMesh = false;
  int reachablePolygons = 0;
  float reachableArea = 0;
  /// Every polygon (islands included) that cannot be reached.
  std::vector<NavMeshPolygon> unreachable;
  float unreachableArea = 0;
};

/// Counts for tests, benchmarks and the debug overlay.
struct NavMeshStats {
  int tiles = 0;
  int polygons = 0;        // walkable by agents
  int islandPolygons = 0;  // marked islands
  float walkableArea = 0;
  int markedIslands = 0;  // at the last bake
  int removedTops = 0;    // at the last bake
  int obstacles = 0;
  int carvedObstacles = 0;
  int agents = 0;
  int agentsOnMesh = 0;
};

/// The engine's navigation mesh service.
class NavMesh final : public EngineService {
 public:
  explicit NavMesh(Engine& engine);
  ~NavMesh() override;

  const NavMeshBuildSettings& settings() const;
  /// Replaces the bake settings (out-of-range values are corrected and logged); they take effect
  /// at the next Build().
  void SetSettings(const NavMeshBuildSettings& settings);
  /// Bakes the mesh from the active and persistent scenes, carves every obstacle and puts every
  /// agent back on it. Runs by itself when a scene has loaded, and on the first frame or agent
  /// call when nothing has built it yet. False when the bake failed (the mesh is then empty).
  bool Build();
  bool built() const;
  /// Changes whenever the mesh does (a bake, carved obstacles applied).
  uint64_t version() const;
  /// Applies obstacle moves and removals to the mesh now; the frame loop does it every frame.
  void ApplyObstacleChanges();

  /// The nearest point of the mesh within `maxDistance` of `point`.
  std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance) const;
  /// The path from `source` (which must be on the mesh) towards `target`: complete, partial to
  /// the nearest reachable point when the target is off the mesh or cut off, invalid when the
  /// source is off the mesh.
  NavMeshPath FindPath(const Vec3& source, const Vec3& target) const;
  /// FindPath into `path`; true when a complete or partial path was found.
  bool CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path) const;
  /// Walks a straight line on the mesh from `source` towards `target`; hit is set when an edge
  /// of the mesh stops it first (position is then where).
  NavMeshHit Raycast(const Vec3& source, const Vec3& target) const;
  /// The polygons that cannot be walked to from `from`, on the mesh as it is now (carved
  /// obstacles included).
  NavMeshReachability FindUnreachable(const Vec3& from) const;
  NavMeshStats stats() const;
  /// The Detour crowd's own update of `seconds` and nothing around it (no agent syncing, no
  /// obstacles): the reference a benchmark weighs the game's frame against.
  void StepCrowdOnly(float seconds);

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Impl;

  void Tick();
  /// Bakes on a scene's load unless the mesh was baked from this very world already.
  void RebuildIfChanged();
  bool BuildFrom(const GeometryBuffer& geometry);
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  bool AgentSetDestination(NavMeshAgent& agent, const Vec3& target);
  void AgentResetPath(NavMeshAgent& agent);
  bool AgentWarp(NavMeshAgent& agent, const Vec3& position);
  float AgentRemainingDistance(const NavMeshAgent& agent) const;
  Vec3 AgentSteeringTarget(const NavMeshAgent& agent) const;
  Vec3 AgentVelocity(const NavMeshAgent& agent, bool desired) const;
  Vec3 AgentNextPosition(const NavMeshAgent& agent) const;
  bool AgentOnMesh(const NavMeshAgent& agent) const;

  static void DesiredParams(const NavMeshAgent& agent, dtCrowdAgentParams& out);
  bool PlaceAgentAt(NavMeshAgent& agent, const Vec3& feet, float reach, bool warn);
  void RemoveFromCrowd(int& crowdIndex);
  bool PlanAgent(NavMeshAgent& agent);
  void SyncAgent(NavMeshAgent& agent);
  void SyncAgentParams(NavMeshAgent& agent);
  void FinishAgent(NavMeshAgent& agent, float dt);
  float ExactRemaining(const NavMeshAgent& agent) const;
  void GrowCrowd(int capacity, float radius);
  void UpdateObstacles();
  void FlushTileCache();
  void Carve(NavMeshObstacle& obstacle);
  void Uncarve(NavMeshObstacle& obstacle);
  void StandObstacle(NavMeshObstacle& obstacle);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
