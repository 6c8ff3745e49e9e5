#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_set>
#include <utility>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticGeometry.h"

namespace engine {

namespace {

constexpr const char* kSettingsPath = "settings/navigation.json";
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

void ToDt(const Vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vec3 FromDt(const float* v) {
  return {v[0], v[1], v[2]};
}
bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float HorizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

struct MeshProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i)
      polyFlags[i] = polyAreas[i] == kNavAreaIsland ? kNavFlagIsland : kNavFlagWalk;
  }
};

// Reads each member on its own: a bad value keeps its default and the rest still apply.
struct SettingsReader {
  const Json& document;
  template <class F>
  void operator()(const char* name, F& field) {
    const Json* member = document.Find(name);
    if (!member) return;
    F value = field;
    JsonReadContext ctx(MissingMember::KeepDefault, kSettingsPath);
    ctx.Push(name);
    JsonCodec<F>::Read(*member, value, ctx);
    if (ctx.errors.empty()) {
      field = value;
      return;
    }
    for (const auto& e : ctx.errors) LogError("{}; keeping the default", e);
  }
};

struct Route {
  std::vector<dtPolyRef> polys;
  Vec3 end{0, 0, 0};
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  bool offMesh = false;
};

}  // namespace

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

bool NavMesh::Impl::InitCrowd(int capacity, float radius) {
  dtFreeCrowd(crowd);
  crowdUsed = 0;
  crowdCapacity = 0;
  crowd = dtAllocCrowd();
  radius = std::max(radius, 0.05f);
  if (!crowd || !crowd->init(capacity, radius, mesh)) {
    LogError("navigation mesh: cannot set up a crowd of {} agents", capacity);
    dtFreeCrowd(crowd);
    crowd = nullptr;
    return false;
  }
  crowdCapacity = capacity;
  crowdRadius = radius;
  crowd->getEditableFilter(0)->setIncludeFlags(kNavFlagWalk);
  crowd->getEditableFilter(0)->setExcludeFlags(0);
  // Low, medium, good and high: more velocity samples each.
  dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
  const unsigned char quality[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int q = 0; q < 4; ++q) {
    params.velBias = 0.5f;
    params.adaptiveDivs = quality[q][0];
    params.adaptiveRings = quality[q][1];
    params.adaptiveDepth = quality[q][2];
    crowd->setObstacleAvoidanceParams(q, &params);
  }
  slotPriority.assign(static_cast<size_t>(capacity), 50);
  return true;
}

namespace {

struct NearestCollector final : dtPolyQuery {
  NearestCollector(const dtNavMeshQuery& q, const float* p) : query(q) { dtVcopy(target, p); }
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query.closestPointOnPoly(refs[i], target, closest, nullptr))) continue;
      const float d = dtVdistSqr(closest, target);
      if (d < bestDistance) {
        bestDistance = d;
        best = refs[i];
        dtVcopy(bestPoint, closest);
      }
    }
  }
  const dtNavMeshQuery& query;
  float target[3];
  dtPolyRef best = 0;
  float bestDistance = FLT_MAX;
  float bestPoint[3] = {0, 0, 0};
};

}  // namespace

dtPolyRef NavMesh::Impl::NearestAnywhere(const float* target, float* nearest) const {
  if (!query) return 0;
  // The box is the mesh's, not one around the target: a target kilometres away must not make
  // the query walk an empty tile grid.
  float center[3];
  float half[3];
  ToDt((boundsMin + boundsMax) * 0.5f, center);
  ToDt((boundsMax - boundsMin) * 0.5f + Vec3(1), half);
  NearestCollector collector(*query, target);
  query->queryPolygons(center, half, &filter, &collector);
  if (collector.best) dtVcopy(nearest, collector.bestPoint);
  return collector.best;
}

Route NavMesh::Impl::RouteFrom(dtPolyRef start, const float* startPos, const Vec3& target, int maxPolys) const {
  Route r;
  if (!query || !start) return r;
  float t[3];
  ToDt(target, t);
  // A target within an agent's clearance of the mesh counts as on it: points beside a shelf
  // face are inside the margin the bake keeps from it.
  const float reach = settings.agentRadius + 2 * vp.cs;
  const float ext[3] = {reach, 0.5f * settings.agentHeight, reach};
  dtPolyRef endRef = 0;
  float endPos[3];
  query->findNearestPoly(t, ext, &filter, &endRef, endPos);
  r.offMesh = !endRef || HorizontalDistance(FromDt(endPos), target) > reach || std::abs(endPos[1] - t[1]) > ext[1];
  if (!endRef) endRef = NearestAnywhere(t, endPos);
  if (!endRef) return r;
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  const dtStatus status =
      query->findPath(start, endRef, startPos, endPos, &filter, polys, &n, std::min(maxPolys, kMaxPathPolys));
  if (dtStatusFailed(status) || n == 0) return r;
  r.polys.assign(polys, polys + n);
  const bool reached = polys[n - 1] == endRef;
  if (reached) {
    r.end = FromDt(endPos);
  } else {
    float closest[3];
    if (dtStatusFailed(query->closestPointOnPoly(polys[n - 1], endPos, closest, nullptr))) dtVcopy(closest, startPos);
    r.end = FromDt(closest);
  }
  r.status = reached && !r.offMesh ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return r;
}

dtPolyRef NavMesh::Impl::StartPoly(const Vec3& at, float* nearest) const {
  if (!query || !Finite(at)) return 0;
  float p[3];
  ToDt(at, p);
  const float ext[3] = {kPlaceHorizontal, std::max(1.0f, 0.5f * settings.agentHeight), kPlaceHorizontal};
  dtPolyRef ref = 0;
  query->findNearestPoly(p, ext, &filter, &ref, nearest);
  return ref;
}

// ---- set-up ----------------------------------------------------------------------------------

NavMesh::NavMesh(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  Impl& m = *impl_;
  m.filter.setIncludeFlags(kNavFlagWalk);
  m.filter.setExcludeFlags(0);
  m.anyFilter.setIncludeFlags(kNavFlagWalk | kNavFlagIsland);
  m.anyFilter.setExcludeFlags(0);
  NavMeshBuildSettings loaded;
  if (engine.assets().ReadText(kSettingsPath)) {
    if (const Json* doc = engine.assets().LoadJson(kSettingsPath)) {
      if (doc->isObject()) {
        SettingsReader reader{*doc};
        loaded.VisitFields(reader);
      } else {
        LogError("{}: expected an object; using the default navigation settings", kSettingsPath);
      }
    }
  }
  SetSettings(loaded);
  m.listener = engine.scenes().AddSceneLoadedListener([this](const std::string&) { Build(); });
  m.system = engine.AddSystem(FramePhase::AfterUpdate, 0, [this] { Tick(); });
}

NavMesh::~NavMesh() {
  // The engine takes its scenes down before its services, so every agent and obstacle has left
  // and the scene manager (with the listener) is gone already.
  Impl& m = *impl_;
  for (NavMeshAgent* a : m.agents) a->nav_ = nullptr;
  for (NavMeshObstacle* o : m.obstacles) o->nav_ = nullptr;
  m.engine.RemoveSystem(m.system);
}

const NavMeshBuildSettings& NavMesh::settings() const {
  return impl_->settings;
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
  std::vector<std::string> problems;
  impl_->settings = settings.Sanitized(&problems);
  for (const auto& p : problems) LogWarning("navigation settings: {}", p);
  impl_->vp = NavVoxelParams::From(impl_->settings);
}

bool NavMesh::built() const {
  return impl_->built;
}

uint64_t NavMesh::version() const {
  return impl_->version;
}

namespace {

GeometryBuffer CollectStaticGeometry(SceneManager& scenes) {
  GeometryBuffer out;
  auto visit = [&out](SceneNode& node) {
    if (!node.activeInHierarchy()) return;
    for (size_t i = 0; i < node.componentCount(); ++i) {
      Component* c = node.component(i);
      const auto* source = dynamic_cast<const StaticGeometrySource*>(c);
      if (!source || !c->isActiveAndEnabled() || !source->ContributesStaticGeometry()) continue;
      // Furniture with an obstacle is carved at run time; baking it too would leave its old
      // place blocked after it moves.
      if (node.GetComponentInParent<NavMeshObstacle>()) continue;
      // A walking character's own collider is not part of the world it walks on.
      if (node.GetComponentInParent<NavMeshAgent>()) continue;
      GeometryBuffer part;
      source->AppendStaticGeometry(part);
      out.Append(part);
    }
  };
  scenes.active().ForEachNode(visit, false);
  scenes.persistent().ForEachNode(visit, false);
  return out;
}

}  // namespace

bool NavMesh::Build() {
  Impl& m = *impl_;
  // Agents keep their place and destination across the bake.
  std::vector<std::pair<NavMeshAgent*, Vec3>> places;
  for (NavMeshAgent* a : m.agents) {
    places.emplace_back(a, a->crowdIndex_ >= 0 ? AgentNextPosition(*a) - Vec3(0, a->baseOffset, 0)
                                               : a->node().position() - Vec3(0, a->baseOffset, 0));
    a->crowdIndex_ = -1;
  }
  for (NavMeshObstacle* o : m.obstacles) {
    o->ref_ = 0;
    o->carved_ = false;
    o->crowdIndex_ = -1;
  }
  m.FreeMesh();
  m.built = true;
  m.builtScene = &m.engine.scenes().active();
  ++m.version;
  m.pendingRequests = 0;

  const GeometryBuffer geometry = CollectStaticGeometry(m.engine.scenes());
  NavBake bake = NavMeshBuilder::Bake(geometry, m.settings);
  if (!bake.ok) {
    LogError("navigation mesh: the bake failed; the mesh is empty");
    bake = NavBake{};
  }
  m.markedIslands = bake.markedIslands;
  m.removedTops = bake.removedTops;

  // Poly refs are 32 bits: tile bits and polygon bits share 22 of them.
  int tileBits =
      static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(std::max<size_t>(1, bake.layers.size())))));
  if (tileBits > 14) {
    LogError("navigation mesh: {} tile layers exceed the 16384 the mesh can address; raise tileSize",
             bake.layers.size());
    tileBits = 14;
  }
  dtNavMeshParams np{};
  ToDt(bake.origin, np.orig);
  np.tileWidth = m.vp.tileWorldSize();
  np.tileHeight = m.vp.tileWorldSize();
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  dtTileCacheParams tp{};
  ToDt(bake.origin, tp.orig);
  tp.cs = m.vp.cs;
  tp.ch = m.vp.ch;
  tp.width = m.vp.tileSize;
  tp.height = m.vp.tileSize;
  tp.walkableHeight = m.settings.agentHeight;
  tp.walkableRadius = m.settings.agentRadius;
  tp.walkableClimb = m.settings.agentClimb;
  tp.maxSimplificationError = m.vp.maxError;
  tp.maxTiles = np.maxTiles;
  tp.maxObstacles = m.settings.maxObstacles;

  m.mesh = dtAllocNavMesh();
  m.tileCache = dtAllocTileCache();
  m.query = dtAllocNavMeshQuery();
  if (!m.mesh || !m.tileCache || !m.query || dtStatusFailed(m.mesh->init(&np)) ||
      dtStatusFailed(m.tileCache->init(&tp, &m.alloc, &NavLayerCompressor(), &m.process)) ||
      dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) {
    LogError("navigation mesh: cannot set up Detour");
    m.FreeMesh();
    return false;
  }
  bool ok = bake.ok;
  std::set<std::pair<int, int>> tiles;
  for (const NavTileLayer& layer : bake.layers) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.data.size()), DT_ALLOC_PERM));
    if (!data) {
      ok = false;
      break;
    }
    std::memcpy(data, layer.data.data(), layer.data.size());
    if (dtStatusFailed(
            m.tileCache->addTile(data, static_cast<int>(layer.data.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      ok = false;
      continue;
    }
    tiles.emplace(layer.tx, layer.tz);
  }
  for (const auto& [tx, tz] : tiles)
    if (dtStatusFailed(m.tileCache->buildNavMeshTilesAt(tx, tz, m.mesh))) ok = false;
  if (!ok) LogError("navigation mesh: some tiles could not be added");

  bool first = true;
  const dtNavMesh& mesh = *m.mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    const Vec3 lo = FromDt(tile->header->bmin);
    const Vec3 hi = FromDt(tile->header->bmax);
    m.boundsMin = first ? lo : glm::min(m.boundsMin, lo);
    m.boundsMax = first ? hi : glm::max(m.boundsMax, hi);
    first = false;
  }

  int capacity = m.settings.maxAgents;
  while (capacity < static_cast<int>(m.agents.size() + m.obstacles.size()) + 1) capacity *= 2;
  float radius = m.settings.agentRadius;
  for (NavMeshAgent* a : m.agents) radius = std::max(radius, a->radius);
  m.InitCrowd(capacity, radius);

  // Holes first, so the agents are planned on the finished mesh.
  ApplyObstacleChanges();
  for (auto& [agent, place] : places) {
    if (!PlaceAgentAt(*agent, place, kPlaceHorizontal, false)) continue;
    if (agent->hasDestination_) PlanAgent(*agent);
  }
  const NavMeshStats s = stats();
  LogInfo("navigation mesh: {} tiles, {} polygons, {:.1f} m2 walkable; {} islands marked, {} tops removed", s.tiles,
          s.polygons, s.walkableArea, m.markedIslands, m.removedTops);
  return ok;
}

// ---- the frame -------------------------------------------------------------------------------

void NavMesh::Tick() {
  Impl& m = *impl_;
  if (!m.built) Build();
  const float dt = m.engine.time().deltaTime();
  ApplyObstacleChanges();
  for (NavMeshAgent* a : m.agents) SyncAgent(*a);
  for (NavMeshObstacle* o : m.obstacles)
    if (!o->carve) StandObstacle(*o);
  if (m.crowd && m.crowdUsed > 0 && dt > 0) m.crowd->update(dt, nullptr);
  ++m.tick;
  for (NavMeshAgent* a : m.agents) FinishAgent(*a, dt);
}

void NavMesh::ApplyObstacleChanges() {
  UpdateObstacles();
  FlushTileCache();
}

// ---- agents ----------------------------------------------------------------------------------

void NavMesh::DesiredParams(const NavMeshAgent& a, dtCrowdAgentParams& p) {
  std::memset(&p, 0, sizeof p);
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  // Stopped and arrived agents brake on their path instead of dropping it.
  p.maxSpeed = a.isStopped || a.arrived_ ? 0.0f : std::max(0.0f, a.speed);
  if (a.autoBraking) p.maxSpeed = std::min(p.maxSpeed, a.brakeSpeed_);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  // No separation: it pushes agents apart over the whole query range, so a queue would drift off
  // its places and an agent would stall short of a goal beside a standing obstacle.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  const int quality = static_cast<int>(a.obstacleAvoidanceType);
  if (!a.avoidanceSuppressed_ && quality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(quality - 1, 0, 3));
  p.queryFilterType = 0;
}

void NavMesh::Register(NavMeshAgent& a) {
  Impl& m = *impl_;
  m.agents.push_back(&a);
  a.crowdIndex_ = -1;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  a.destination_ = a.node().position();
  a.lastNodeVersion_ = a.node().transformVersion();
  a.placeVersion_ = 0;
  // While a new scene wakes, the mesh is still the old scene's: the bake that follows places it.
  const Scene* scene = &a.node().scene();
  if (m.built && (scene == m.builtScene || scene == &m.engine.scenes().persistent()))
    PlaceAgentAt(a, a.node().position() - Vec3(0, a.baseOffset, 0), kPlaceHorizontal, true);
}

void NavMesh::Unregister(NavMeshAgent& a) {
  Impl& m = *impl_;
  RemoveFromCrowd(a.crowdIndex_);
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  std::erase(m.agents, &a);
}

void NavMesh::RemoveFromCrowd(int& crowdIndex) {
  Impl& m = *impl_;
  if (crowdIndex >= 0 && m.crowd) {
    m.crowd->removeAgent(crowdIndex);
    --m.crowdUsed;
  }
  crowdIndex = -1;
}

void NavMesh::GrowCrowd(int capacity, float radius) {
  Impl& m = *impl_;
  std::vector<std::pair<NavMeshAgent*, Vec3>> saved;
  for (NavMeshAgent* a : m.agents) {
    if (a->crowdIndex_ < 0) continue;
    saved.emplace_back(a, FromDt(m.crowd->getAgent(a->crowdIndex_)->npos));
    a->crowdIndex_ = -1;
  }
  // Standing obstacles come back on the next frame.
  for (NavMeshObstacle* o : m.obstacles) o->crowdIndex_ = -1;
  if (!m.InitCrowd(capacity, radius)) return;
  for (auto& [agent, at] : saved)
    if (PlaceAgentAt(*agent, at, kPlaceHorizontal, false) && agent->hasDestination_) PlanAgent(*agent);
}

bool NavMesh::PlaceAgentAt(NavMeshAgent& a, const Vec3& feet, float reach, bool warn) {
  Impl& m = *impl_;
  if (!m.query || !m.crowd || !Finite(feet)) return false;
  float p[3];
  ToDt(feet, p);
  const float ext[3] = {reach, std::max(1.0f, 0.5f * a.height), reach};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) {
    if (warn && !a.warnedPlacement_)
      LogWarning("NavMeshAgent \"{}\": no navigation mesh near ({:.2f}, {:.2f}, {:.2f})", a.node().path(), feet.x,
                 feet.y, feet.z);
    a.warnedPlacement_ = warn || a.warnedPlacement_;
    return false;
  }
  const bool full = a.crowdIndex_ < 0 && m.crowdUsed >= m.crowdCapacity;
  if (full || a.radius > m.crowdRadius)
    GrowCrowd(full ? m.crowdCapacity * 2 : m.crowdCapacity, std::max(m.crowdRadius, a.radius));
  if (!m.crowd) return false;
  RemoveFromCrowd(a.crowdIndex_);
  dtCrowdAgentParams params;
  DesiredParams(a, params);
  const int index = m.crowd->addAgent(nearest, &params);
  if (index < 0) {
    LogError("NavMeshAgent \"{}\": the crowd has no room", a.node().path());
    return false;
  }
  a.crowdIndex_ = index;
  ++m.crowdUsed;
  m.slotPriority[static_cast<size_t>(index)] = a.avoidancePriority;
  a.warnedPlacement_ = false;
  a.remainingTick_ = 0;
  SceneNode& node = a.node();
  if (a.updatePosition) node.SetPosition(FromDt(nearest) + Vec3(0, a.baseOffset, 0));
  a.lastWrittenPosition_ = node.position();
  a.lastNodeVersion_ = node.transformVersion();
  return true;
}

bool NavMesh::PlanAgent(NavMeshAgent& a) {
  Impl& m = *impl_;
  a.planVersion_ = m.version;
  a.remainingTick_ = 0;
  if (a.crowdIndex_ < 0 || !m.crowd) return false;
  dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex_);
  dtPolyRef start = ag->corridor.getFirstPoly();
  if (!m.query->isValidPolyRef(start, &m.filter)) {
    // Its polygon was rebuilt by a carve: find it again, or step out of the new hole.
    const Vec3 at = FromDt(ag->npos);
    float nearest[3];
    const dtPolyRef ref = m.StartPoly(at, nearest);
    if (ref && HorizontalDistance(FromDt(nearest), at) < 0.05f) {
      ag->corridor.reset(ref, nearest);
      dtVcopy(ag->npos, nearest);
      start = ref;
    } else {
      if (!PlaceAgentAt(a, at, kRescueHorizontal, true)) {
        RemoveFromCrowd(a.crowdIndex_);
        return false;
      }
      ag = m.crowd->getEditableAgent(a.crowdIndex_);
      start = ag->corridor.getFirstPoly();
    }
  }
  const Route route = m.RouteFrom(start, ag->npos, a.destination_, kAgentPathPolys);
  a.arrived_ = false;
  if (route.polys.empty()) {
    a.status_ = NavMeshPathStatus::PathInvalid;
    a.pathEnd_ = FromDt(ag->npos);
    m.crowd->resetMoveTarget(a.crowdIndex_);
    SyncAgentParams(a);
    return false;
  }
  // The path is planned here, whole, so the crowd's corridor is set to it directly (what the
  // crowd's own planner ends with) instead of planning it again over several frames.
  float end[3];
  ToDt(route.end, end);
  ag->corridor.setCorridor(end, route.polys.data(), static_cast<int>(route.polys.size()));
  ag->boundary.reset();
  ag->partial = false;
  ag->targetRef = route.polys.back();
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  // The crowd finds the corners on its next step; the steering target is wanted now.
  ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          m.query, &m.filter);
  a.brakeSpeed_ = std::numeric_limits<float>::infinity();
  a.pathEnd_ = route.end;
  a.status_ = route.status;
  if (route.status == NavMeshPathStatus::PathPartial) {
    if (!a.warnedDestination_)
      LogWarning(
          "NavMeshAgent \"{}\": destination ({:.2f}, {:.2f}, {:.2f}) {}; it stops at the nearest reachable "
          "point ({:.2f}, {:.2f}, {:.2f})",
          a.node().path(), a.destination_.x, a.destination_.y, a.destination_.z,
          route.offMesh ? "is off the navigation mesh" : "cannot be reached", route.end.x, route.end.y, route.end.z);
    a.warnedDestination_ = true;
  } else {
    a.warnedDestination_ = false;
  }
  SyncAgentParams(a);
  return true;
}

void NavMesh::SyncAgentParams(NavMeshAgent& a) {
  Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return;
  dtCrowdAgentParams want;
  DesiredParams(a, want);
  if (want.radius > m.crowdRadius) {
    GrowCrowd(m.crowdCapacity, want.radius);
    return;
  }
  const dtCrowdAgentParams& have = m.crowd->getAgent(a.crowdIndex_)->params;
  m.slotPriority[static_cast<size_t>(a.crowdIndex_)] = a.avoidancePriority;
  if (have.radius == want.radius && have.height == want.height && have.maxAcceleration == want.maxAcceleration &&
      have.maxSpeed == want.maxSpeed && have.updateFlags == want.updateFlags &&
      have.obstacleAvoidanceType == want.obstacleAvoidanceType)
    return;
  m.crowd->updateAgentParameters(a.crowdIndex_, &want);
}

void NavMesh::SyncAgent(NavMeshAgent& a) {
  Impl& m = *impl_;
  SceneNode& node = a.node();
  const Vec3 feet = node.position() - Vec3(0, a.baseOffset, 0);
  if (a.crowdIndex_ < 0) {
    // Off the mesh: try again when it has moved or the mesh has changed.
    if (node.transformVersion() == a.lastNodeVersion_ && a.placeVersion_ == m.version) return;
    a.placeVersion_ = m.version;
    a.lastNodeVersion_ = node.transformVersion();
    if (PlaceAgentAt(a, feet, kPlaceHorizontal, true) && a.hasDestination_) PlanAgent(a);
    return;
  }
  if (a.updatePosition && node.transformVersion() != a.lastNodeVersion_) {
    if (glm::distance(node.position(), a.lastWrittenPosition_) > 1e-3f) {
      // Moved by hand (a pool handing the character out, a teleport): the agent goes along.
      if (!PlaceAgentAt(a, feet, kPlaceHorizontal, true)) {
        RemoveFromCrowd(a.crowdIndex_);
        a.placeVersion_ = m.version;
        return;
      }
      if (a.hasDestination_) PlanAgent(a);
    }
    a.lastNodeVersion_ = node.transformVersion();
  }
  if (a.crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // A hole was carved where it stands: it steps out to the nearest free ground.
    if (!PlaceAgentAt(a, FromDt(ag->npos), kRescueHorizontal, true)) {
      RemoveFromCrowd(a.crowdIndex_);
      a.placeVersion_ = m.version;
      return;
    }
    if (a.hasDestination_) PlanAgent(a);
  } else if (a.hasDestination_ && a.planVersion_ != m.version) {
    PlanAgent(a);
  }
  if (a.crowdIndex_ < 0) return;
  // Steer around neighbours as important as itself; when all are less important, walk on.
  ag = m.crowd->getAgent(a.crowdIndex_);
  bool suppress = ag->nneis > 0;
  for (int k = 0; k < ag->nneis && suppress; ++k)
    if (m.slotPriority[static_cast<size_t>(ag->neis[k].idx)] <= a.avoidancePriority) suppress = false;
  a.avoidanceSuppressed_ = suppress;
  SyncAgentParams(a);
}

void NavMesh::FinishAgent(NavMeshAgent& a, float dt) {
  Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return;
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  if (a.hasDestination_ && a.status_ != NavMeshPathStatus::PathInvalid) {
    const float stop = std::max(a.stoppingDistance, kArriveDistance);
    // The corners are a lower bound of what is left; the exact length is only needed near the end.
    float lower = 0;
    Vec3 previous = FromDt(ag->npos);
    for (int k = 0; k < ag->ncorners; ++k) {
      const Vec3 corner = FromDt(&ag->cornerVerts[k * 3]);
      lower += glm::distance(previous, corner);
      previous = corner;
    }
    const float speed = std::max(0.0f, a.speed);
    const float accel = std::max(0.01f, a.acceleration);
    const float braking = a.autoBraking ? speed * speed / (2 * accel) : 0.0f;
    float brake = std::numeric_limits<float>::infinity();
    if (ag->ncorners == 0 || lower <= stop + kRearriveMargin + braking) {
      const float remaining = ExactRemaining(a);
      a.remainingCache_ = remaining;
      a.remainingTick_ = m.tick;
      if (!a.arrived_ && remaining <= stop)
        a.arrived_ = true;
      else if (a.arrived_ && remaining > stop + kRearriveMargin)
        a.arrived_ = false;
      // The speed from which it can still stop at the end.
      if (a.autoBraking) brake = std::sqrt(2 * accel * std::max(0.0f, remaining - stop));
    } else {
      a.arrived_ = false;
    }
    a.brakeSpeed_ = brake;
    SyncAgentParams(a);
  }
  if (a.crowdIndex_ < 0) return;
  ag = m.crowd->getAgent(a.crowdIndex_);
  SceneNode& node = a.node();
  if (a.updatePosition) {
    const Vec3 at = FromDt(ag->npos) + Vec3(0, a.baseOffset, 0);
    if (glm::distance(at, node.position()) > 1e-6f) node.SetPosition(at);
  }
  if (a.updateRotation && dt > 0) {
    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    // Below a slow walk the heading is noise from avoidance.
    if (glm::length(flat) > 0.1f)
      node.SetRotation(RotateTowards(node.rotation(), LookRotation(flat), std::max(0.0f, a.angularSpeed) * dt));
  }
  a.lastWrittenPosition_ = node.position();
  a.lastNodeVersion_ = node.transformVersion();
}

float NavMesh::ExactRemaining(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  const dtPathCorridor& corridor = ag->corridor;
  const Vec3 at = FromDt(ag->npos);
  if (corridor.getPathCount() == 0) return glm::distance(at, a.pathEnd_);
  float straight[kMaxStraight * 3];
  int n = 0;
  if (dtStatusFailed(m.query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                               corridor.getPathCount(), straight, nullptr, nullptr, &n,
                                               kMaxStraight)) ||
      n == 0)
    return glm::distance(at, FromDt(corridor.getTarget()));
  float total = 0;
  Vec3 previous = at;
  for (int k = 0; k < n; ++k) {
    const Vec3 p = FromDt(&straight[k * 3]);
    total += glm::distance(previous, p);
    previous = p;
  }
  return total;
}

bool NavMesh::AgentSetDestination(NavMeshAgent& a, const Vec3& target) {
  Impl& m = *impl_;
  if (!Finite(target)) {
    LogWarning("NavMeshAgent \"{}\": the destination is not a finite point", a.node().path());
    return false;
  }
  if (!m.built) Build();
  if (a.crowdIndex_ < 0 && !PlaceAgentAt(a, a.node().position() - Vec3(0, a.baseOffset, 0), kPlaceHorizontal, true))
    return false;
  // Callers often send the same destination every frame.
  if (a.hasDestination_ && a.planVersion_ == m.version && a.status_ != NavMeshPathStatus::PathInvalid &&
      glm::distance(target, a.destination_) < 1e-4f)
    return true;
  a.destination_ = target;
  a.hasDestination_ = true;
  return PlanAgent(a);
}

void NavMesh::AgentResetPath(NavMeshAgent& a) {
  Impl& m = *impl_;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  a.remainingTick_ = 0;
  a.destination_ = AgentNextPosition(a) - Vec3(0, a.baseOffset, 0);
  if (a.crowdIndex_ < 0 || !m.crowd) return;
  m.crowd->resetMoveTarget(a.crowdIndex_);
  SyncAgentParams(a);
}

bool NavMesh::AgentWarp(NavMeshAgent& a, const Vec3& position) {
  Impl& m = *impl_;
  if (!m.built) Build();
  if (!PlaceAgentAt(a, position, kPlaceHorizontal, true)) return false;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  a.destination_ = AgentNextPosition(a) - Vec3(0, a.baseOffset, 0);
  SyncAgentParams(a);
  return true;
}

float NavMesh::AgentRemainingDistance(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  if (!a.hasDestination_) return 0;
  if (a.crowdIndex_ < 0 || !m.crowd || a.status_ == NavMeshPathStatus::PathInvalid)
    return std::numeric_limits<float>::infinity();
  if (a.remainingTick_ != m.tick) {
    a.remainingCache_ = ExactRemaining(a);
    a.remainingTick_ = m.tick;
  }
  return a.remainingCache_;
}

Vec3 NavMesh::AgentSteeringTarget(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd || !a.hasDestination_) return AgentNextPosition(a);
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  return ag->ncorners > 0 ? FromDt(ag->cornerVerts) : a.pathEnd_;
}

Vec3 NavMesh::AgentVelocity(const NavMeshAgent& a, bool desired) const {
  const Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return Vec3(0);
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  return FromDt(desired ? ag->nvel : ag->vel);
}

Vec3 NavMesh::AgentNextPosition(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return a.node().position();
  return FromDt(m.crowd->getAgent(a.crowdIndex_)->npos) + Vec3(0, a.baseOffset, 0);
}

bool NavMesh::AgentOnMesh(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  return a.crowdIndex_ >= 0 && m.crowd && m.crowd->getAgent(a.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

// ---- obstacles -------------------------------------------------------------------------------

void NavMesh::Register(NavMeshObstacle& o) {
  Impl& m = *impl_;
  m.obstacles.push_back(&o);
  o.ref_ = 0;
  o.carved_ = false;
  o.crowdIndex_ = -1;
  o.lastPose_ = o.CurrentPose();
  o.lastMoveTime_ = -1e30;  // a new obstacle counts as standing still: it is carved at once
}

void NavMesh::Unregister(NavMeshObstacle& o) {
  Impl& m = *impl_;
  Uncarve(o);
  RemoveFromCrowd(o.crowdIndex_);
  std::erase(m.obstacles, &o);
}

void NavMesh::UpdateObstacles() {
  Impl& m = *impl_;
  if (!m.tileCache) return;
  const double now = m.engine.time().time();
  for (NavMeshObstacle* o : m.obstacles) {
    const NavMeshObstacle::Pose pose = o->CurrentPose();
    if (!NavMeshObstacle::SamePlace(pose, o->lastPose_)) o->lastMoveTime_ = now;
    o->lastPose_ = pose;
    if (!o->carve) {
      Uncarve(*o);
      continue;
    }
    RemoveFromCrowd(o->crowdIndex_);
    const bool still = now - o->lastMoveTime_ >= static_cast<double>(o->carvingTimeToStationary);
    if (!o->carved_) {
      if (!o->carveOnlyStationary || still) Carve(*o);
    } else if (o->NeedsRecarve(o->carvedPose_, pose)) {
      // Carving only when still: the hole closes while it moves and opens where it stops.
      Uncarve(*o);
      if (!o->carveOnlyStationary || still) Carve(*o);
    }
  }
}

void NavMesh::Carve(NavMeshObstacle& o) {
  Impl& m = *impl_;
  if (!m.tileCache) return;
  const NavMeshObstacle::Pose& p = o.lastPose_;
  const float r = m.settings.agentRadius;
  // Reaching a step below its base makes sure the floor it stands on is cut.
  const float below = m.settings.agentClimb;
  const Vec3 scale = glm::abs(p.scale);
  const Vec3 c = p.position;
  dtObstacleRef ref = 0;
  dtStatus status = DT_FAILURE;
  float bmin[3];
  float bmax[3];
  if (p.shape == NavMeshObstacleShape::Box) {
    const Vec3 half = glm::abs(p.size) * scale * 0.5f;
    const Vec3 up = p.rotation * Vec3(0, 1, 0);
    if (up.y > std::cos(glm::radians(1.0f))) {
      // Upright: a box turned about the vertical, which is what the tile cache cuts exactly.
      const Vec3 forward = p.rotation * Vec3(0, 0, 1);
      const float yaw = std::atan2(forward.x, forward.z);
      const float center[3] = {c.x, c.y - below * 0.5f, c.z};
      const float extents[3] = {half.x + r, half.y + below * 0.5f, half.z + r};
      status = m.tileCache->addBoxObstacle(center, extents, yaw, &ref);
      const float reach = std::sqrt(extents[0] * extents[0] + extents[2] * extents[2]);
      ToDt(Vec3(c.x - reach, c.y - half.y - below, c.z - reach), bmin);
      ToDt(Vec3(c.x + reach, c.y + half.y, c.z + reach), bmax);
    } else {
      // Tipped over: its upright bounds.
      Vec3 lo(std::numeric_limits<float>::max());
      Vec3 hi(std::numeric_limits<float>::lowest());
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            c + p.rotation * Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
      }
      ToDt(lo - Vec3(r, below, r), bmin);
      ToDt(hi + Vec3(r, 0, r), bmax);
      status = m.tileCache->addBoxObstacle(bmin, bmax, &ref);
    }
  } else {
    const float radius = o.radius * std::max(scale.x, scale.z) + r;
    const float height = o.height * scale.y;
    const float base[3] = {c.x, c.y - height * 0.5f - below, c.z};
    status = m.tileCache->addObstacle(base, radius, height + below, &ref);
    ToDt(Vec3(c.x - radius, base[1], c.z - radius), bmin);
    ToDt(Vec3(c.x + radius, base[1] + height + below, c.z + radius), bmax);
  }
  if (dtStatusFailed(status)) {
    if (!o.warnedFull_)
      LogError("NavMeshObstacle \"{}\": the mesh holds no more obstacles (maxObstacles {})", o.node().path(),
               m.settings.maxObstacles);
    o.warnedFull_ = true;
    return;
  }
  o.ref_ = ref;
  o.carved_ = true;
  o.carvedPose_ = p;
  dtCompressedTileRef touched[64];
  int count = 0;
  m.tileCache->queryTiles(bmin, bmax, touched, &count, 64);
  if (count > DT_MAX_TOUCHED_TILES && !o.warnedTooBig_) {
    LogWarning("NavMeshObstacle \"{}\" covers {} tile layers and only {} are carved; raise the navigation tileSize",
               o.node().path(), count, DT_MAX_TOUCHED_TILES);
    o.warnedTooBig_ = true;
  }
  if (++m.pendingRequests >= kRequestsPerFlush) FlushTileCache();
}

void NavMesh::Uncarve(NavMeshObstacle& o) {
  Impl& m = *impl_;
  if (!o.carved_) return;
  o.carved_ = false;
  if (!m.tileCache) return;
  m.tileCache->removeObstacle(o.ref_);
  o.ref_ = 0;
  if (++m.pendingRequests >= kRequestsPerFlush) FlushTileCache();
}

void NavMesh::FlushTileCache() {
  Impl& m = *impl_;
  if (!m.tileCache || m.pendingRequests == 0) return;
  bool upToDate = false;
  // One tile is rebuilt per update; the guard only stops a broken cache from spinning.
  for (int guard = 0; !upToDate && guard < (1 << 16); ++guard) {
    if (dtStatusFailed(m.tileCache->update(0, m.mesh, &upToDate))) {
      if (!m.warnedTileCache) LogError("navigation mesh: applying obstacle changes failed");
      m.warnedTileCache = true;
      break;
    }
  }
  m.pendingRequests = 0;
  ++m.version;
}

void NavMesh::StandObstacle(NavMeshObstacle& o) {
  Impl& m = *impl_;
  if (!m.crowd || !m.query) return;
  const NavMeshObstacle::Pose& p = o.lastPose_;
  const Vec3 scale = glm::abs(p.scale);
  const bool box = p.shape == NavMeshObstacleShape::Box;
  const float radius =
      box ? 0.5f * glm::length(Vec2(p.size.x * scale.x, p.size.z * scale.z)) : p.radius * std::max(scale.x, scale.z);
  const float height = box ? std::abs(p.size.y) * scale.y : p.height * scale.y;
  const Vec3 base = p.position - Vec3(0, 0.5f * height, 0);
  if (o.crowdIndex_ >= 0) {
    dtCrowdAgent* ag = m.crowd->getEditableAgent(o.crowdIndex_);
    const dtPolyRef anchor = static_cast<dtPolyRef>(o.anchorPoly_);
    if (HorizontalDistance(base, o.anchor_) < 0.05f && std::abs(ag->params.radius - radius) < 1e-3f &&
        m.query->isValidPolyRef(anchor, &m.filter)) {
      // Agents pushed it while steering around it: it stands back where it belongs.
      ToDt(o.anchor_, ag->npos);
      dtVset(ag->vel, 0, 0, 0);
      dtVset(ag->dvel, 0, 0, 0);
      dtVset(ag->nvel, 0, 0, 0);
      ag->corridor.reset(anchor, ag->npos);
      return;
    }
    RemoveFromCrowd(o.crowdIndex_);
  }
  float at[3];
  ToDt(base, at);
  const float ext[3] = {radius + 0.5f, std::max(1.0f, height), radius + 0.5f};
  dtPolyRef ref = 0;
  float nearest[3];
  m.query->findNearestPoly(at, ext, &m.filter, &ref, nearest);
  if (!ref) return;
  const bool full = m.crowdUsed >= m.crowdCapacity;
  if (full || radius > m.crowdRadius)
    GrowCrowd(full ? m.crowdCapacity * 2 : m.crowdCapacity, std::max(m.crowdRadius, radius));
  if (!m.crowd) return;
  dtCrowdAgentParams params;
  std::memset(&params, 0, sizeof params);
  params.radius = std::max(radius, 0.01f);
  params.height = std::max(height, 0.1f);
  params.collisionQueryRange = params.radius;
  params.pathOptimizationRange = params.radius;
  const int index = m.crowd->addAgent(nearest, &params);
  if (index < 0) return;
  o.crowdIndex_ = index;
  ++m.crowdUsed;
  m.slotPriority[static_cast<size_t>(index)] = -1;
  o.anchor_ = FromDt(nearest);
  o.anchorPoly_ = m.crowd->getAgent(index)->corridor.getFirstPoly();
}

// ---- queries ---------------------------------------------------------------------------------

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
  const Impl& m = *impl_;
  if (!m.query || !Finite(point) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
  float p[3];
  ToDt(point, p);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) return std::nullopt;
  const float distance = dtVdist(p, nearest);
  if (distance > maxDistance) return std::nullopt;
  NavMeshHit hit;
  hit.position = FromDt(nearest);
  hit.distance = distance;
  hit.hit = true;
  return hit;
}

NavMeshPath NavMesh::FindPath(const Vec3& source, const Vec3& target) const {
  const Impl& m = *impl_;
  NavMeshPath path;
  if (!Finite(target)) return path;
  float startPos[3];
  const dtPolyRef start = m.StartPoly(source, startPos);
  if (!start) return path;
  const Route route = m.RouteFrom(start, startPos, target, kMaxPathPolys);
  if (route.polys.empty()) return path;
  float end[3];
  ToDt(route.end, end);
  float straight[kMaxStraight * 3];
  int n = 0;
  if (dtStatusFailed(m.query->findStraightPath(startPos, end, route.polys.data(), static_cast<int>(route.polys.size()),
                                               straight, nullptr, nullptr, &n, kMaxStraight)) ||
      n == 0) {
    path.corners = {FromDt(startPos), route.end};
  } else {
    for (int k = 0; k < n; ++k) path.corners.push_back(FromDt(&straight[k * 3]));
  }
  path.status = route.status;
  return path;
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path) const {
  path = FindPath(source, target);
  return path.status != NavMeshPathStatus::PathInvalid;
}

NavMeshHit NavMesh::Raycast(const Vec3& source, const Vec3& target) const {
  const Impl& m = *impl_;
  NavMeshHit hit;
  hit.position = source;
  float startPos[3];
  const dtPolyRef start = Finite(target) ? m.StartPoly(source, startPos) : 0;
  if (!start) {
    // Not on the mesh: nothing can be walked.
    hit.hit = true;
    return hit;
  }
  float end[3];
  ToDt(target, end);
  dtPolyRef visited[kMaxPathPolys];
  dtRaycastHit rh{};
  rh.path = visited;
  rh.maxPath = kMaxPathPolys;
  if (dtStatusFailed(m.query->raycast(start, startPos, end, &m.filter, 0, &rh))) {
    hit.hit = true;
    hit.position = FromDt(startPos);
    return hit;
  }
  const bool blocked = rh.t < 1.0f;
  const float t = blocked ? rh.t : 1.0f;
  float at[3];
  dtVlerp(at, startPos, end, t);
  float y = 0;
  if (rh.pathCount > 0 && dtStatusSucceed(m.query->getPolyHeight(visited[rh.pathCount - 1], at, &y))) at[1] = y;
  hit.hit = blocked;
  hit.position = FromDt(at);
  hit.normal = blocked ? FromDt(rh.hitNormal) : Vec3(0, 1, 0);
  // The edge's normal, turned to face the walker.
  if (blocked && glm::dot(hit.normal, target - FromDt(startPos)) > 0) hit.normal = -hit.normal;
  hit.distance = dtVdist(startPos, at);
  return hit;
}

namespace {

bool Walkable(const dtPoly& poly) {
  return poly.getType() == DT_POLYTYPE_GROUND && (poly.flags & (kNavFlagWalk | kNavFlagIsland)) != 0;
}

NavMeshPolygon Describe(const dtMeshTile& tile, const dtPoly& poly) {
  NavMeshPolygon out;
  Vec3 sum(0);
  for (int k = 0; k < poly.vertCount; ++k) sum += FromDt(&tile.verts[poly.verts[k] * 3]);
  out.center = sum / static_cast<float>(std::max<int>(1, poly.vertCount));
  float twice = 0;
  for (int k = 0; k < poly.vertCount; ++k) {
    const float* a = &tile.verts[poly.verts[k] * 3];
    const float* b = &tile.verts[poly.verts[(k + 1) % poly.vertCount] * 3];
    twice += a[0] * b[2] - b[0] * a[2];
  }
  out.area = 0.5f * std::abs(twice);
  out.island = (poly.flags & kNavFlagIsland) != 0;
  return out;
}

}  // namespace

NavMeshReachability NavMesh::FindUnreachable(const Vec3& from) const {
  const Impl& m = *impl_;
  NavMeshReachability result;
  if (!m.mesh || !m.query) return result;
  const dtNavMesh& mesh = *m.mesh;
  std::unordered_set<dtPolyRef> reached;
  float p[3];
  float nearest[3];
  ToDt(from, p);
  const float ext[3] = {kPlaceHorizontal, std::max(1.0f, 0.5f * m.settings.agentHeight), kPlaceHorizontal};
  dtPolyRef start = 0;
  if (Finite(from)) m.query->findNearestPoly(p, ext, &m.anyFilter, &start, nearest);
  if (start) {
    result.startOnMesh = true;
    std::vector<dtPolyRef> stack{start};
    reached.insert(start);
    while (!stack.empty()) {
      const dtPolyRef ref = stack.back();
      stack.pop_back();
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
      for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const dtPolyRef next = tile->links[l].ref;
        if (!next || reached.count(next)) continue;
        const dtMeshTile* nextTile = nullptr;
        const dtPoly* nextPoly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
        if (!Walkable(*nextPoly)) continue;
        reached.insert(next);
        stack.push_back(next);
      }
    }
  }
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int k = 0; k < tile->header->polyCount; ++k) {
      const dtPoly& poly = tile->polys[k];
      if (!Walkable(poly)) continue;
      const NavMeshPolygon info = Describe(*tile, poly);
      if (reached.count(base | static_cast<dtPolyRef>(k))) {
        ++result.reachablePolygons;
        result.reachableArea += info.area;
      } else {
        result.unreachable.push_back(info);
        result.unreachableArea += info.area;
      }
    }
  }
  return result;
}

NavMeshStats NavMesh::stats() const {
  const Impl& m = *impl_;
  NavMeshStats s;
  s.markedIslands = m.markedIslands;
  s.removedTops = m.removedTops;
  s.obstacles = static_cast<int>(m.obstacles.size());
  for (const NavMeshObstacle* o : m.obstacles) s.carvedObstacles += o->carved_ ? 1 : 0;
  s.agents = static_cast<int>(m.agents.size());
  for (const NavMeshAgent* a : m.agents) s.agentsOnMesh += AgentOnMesh(*a) ? 1 : 0;
  if (!m.mesh) return s;
  const dtNavMesh& mesh = *m.mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    ++s.tiles;
    for (int k = 0; k < tile->header->polyCount; ++k) {
      const dtPoly& poly = tile->polys[k];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      if (poly.flags & kNavFlagWalk) {
        ++s.polygons;
        s.walkableArea += Describe(*tile, poly).area;
      } else if (poly.flags & kNavFlagIsland) {
        ++s.islandPolygons;
      }
    }
  }
  return s;
}

}  // namespace engine
