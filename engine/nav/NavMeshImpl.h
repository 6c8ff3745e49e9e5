#pragma once
// Detour's side of NavMesh, shared by the files that implement it (set-up and bake, crowd
// agents, tile-cache obstacles, queries). Only engine/nav includes this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class Scene;

constexpr int kMaxPathPolys = 256;
// The crowd's corridors hold 256 polygons and want fewer than that.
constexpr int kAgentPathPolys = 255;
constexpr int kQueryNodes = 4096;
constexpr int kMaxStraight = 128;
// Close enough to the end of the path to stop when no stopping distance is set.
constexpr float kArriveDistance = 0.05f;
// An arrived agent pushed this much further away walks back.
constexpr float kRearriveMargin = 0.25f;
// Each obstacle touches at most 8 tile layers and the tile cache queues 64 tiles: flush before
// more could be lost.
constexpr int kRequestsPerFlush = 8;
constexpr float kPlaceHorizontal = 1.0f;
// How far an agent inside a freshly carved hole is moved to get back onto the mesh.
constexpr float kRescueHorizontal = 4.0f;

inline void ToDt(const Vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vec3 FromDt(const float* v) {
  return {v[0], v[1], v[2]};
}
inline float HorizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

struct MeshProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i)
      polyFlags[i] = polyAreas[i] == kNavAreaIsland ? kNavFlagIsland : kNavFlagWalk;
  }
};

struct Route {
  std::vector<dtPolyRef> polys;
  Vec3 end{0, 0, 0};
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  bool offMesh = false;
};

struct NavMesh::Impl {
  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() { FreeMesh(); }

  void FreeMesh() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(tileCache);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    tileCache = nullptr;
    mesh = nullptr;
    crowdUsed = 0;
  }

  Engine& engine;
  NavMeshBuildSettings settings;
  NavVoxelParams vp;
  dtTileCacheAlloc alloc;
  MeshProcess process;
  dtTileCache* tileCache = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;     // the world agents walk
  dtQueryFilter anyFilter;  // islands too
  int crowdCapacity = 0;
  int crowdUsed = 0;
  float crowdRadius = 0;
  std::vector<int> slotPriority;  // avoidance priority per crowd slot; -1: a standing obstacle
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshObstacle*> obstacles;
  int pendingRequests = 0;
  bool built = false;
  const Scene* builtScene = nullptr;
  uint64_t bakedFingerprint = 0;  // of the geometry last baked; 0 when settings changed since
  uint64_t version = 1;
  uint64_t tick = 1;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  int markedIslands = 0;
  int removedTops = 0;
  bool warnedTileCache = false;
  int listener = 0;
  int system = 0;

  bool InitCrowd(int capacity, float radius);
  /// The polygon nearest `target` anywhere on the mesh (for targets far off it).
  dtPolyRef NearestAnywhere(const float* target, float* nearest) const;
  /// A polygon path from `start` towards `target`, ending at the nearest reachable point.
  Route RouteFrom(dtPolyRef start, const float* startPos, const Vec3& target, int maxPolys) const;
  dtPolyRef StartPoly(const Vec3& at, float* nearest) const;
};

}  // namespace engine
