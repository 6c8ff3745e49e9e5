// The navigation mesh: settings, the bake into the tile cache, and the frame.
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticGeometry.h"

namespace engine {

namespace {

constexpr const char* kSettingsPath = "settings/navigation.json";

// Reads each member on its own: a bad value keeps its default and the rest still apply.
struct SettingsReader {
  const Json& document;
  template <class F>
  void operator()(const char* name, F& field) {
    const Json* member = document.Find(name);
    if (!member) return;
    // Decoding goes into a copy, so a value that fails part way cannot leave the field half
    // written.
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

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------

NavMesh::NavMesh(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  Impl& m = *impl_;
  // Detour passes a polygon that has at least one include flag and no exclude flag. `filter`
  // therefore asks for the walk flag, while `anyFilter` also takes polygons that carry only the
  // island flag.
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
  // Needed even when no file was read, because this call also derives the voxel parameters that
  // BuildFrom relies on.
  SetSettings(loaded);
  m.listener = engine.scenes().AddSceneLoadedListener([this](const std::string&) { RebuildIfChanged(); });
  m.system = engine.AddSystem(FramePhase::AfterUpdate, 0, [this] { Tick(); });
}

NavMesh::~NavMesh() {
  // The engine takes its scenes down before its services, so every agent and obstacle has left
  // and the scene manager (with the listener) is gone already.
  Impl& m = *impl_;
  // Anything still listed would keep a pointer to this object, so it is cleared here.
  for (NavMeshAgent* a : m.agents) a->nav_ = nullptr;
  for (NavMeshObstacle* o : m.obstacles) o->nav_ = nullptr;
  // The system's callback captures `this` and must not outlive it.
  m.engine.RemoveSystem(m.system);
}

const NavMeshBuildSettings& NavMesh::settings() const {
  return impl_->settings;
}

// Stores the sanitized settings but does not bake: the present mesh stays until the next build.
// Clearing the fingerprint makes the next RebuildIfChanged bake even over unchanged geometry,
// because Fingerprint does not return 0.
void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
  std::vector<std::string> problems;
  impl_->settings = settings.Sanitized(&problems);
  for (const auto& p : problems) LogWarning("navigation settings: {}", p);
  impl_->vp = NavVoxelParams::From(impl_->settings);
  impl_->bakedFingerprint = 0;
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
      // A component of another type casts to null and the test stops there, before `c` is used.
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

// FNV-1a over what a bake reads; never 0, which stands for "no bake to compare with".
uint64_t Fingerprint(const GeometryBuffer& g) {
  // Hashes raw bytes in the order they were collected, so the same triangles in another order give
  // another value. That costs an extra bake but does not leave a stale mesh.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(g.vertices.data(), g.vertices.size() * sizeof(Vec3));
  mix(g.indices.data(), g.indices.size() * sizeof(int));
  mix(g.walkable.data(), g.walkable.size());
  for (const auto& solid : g.solids) {
    // Member by member, so that padding or other members of the struct cannot change the hash.
    mix(&solid.firstTriangle, sizeof solid.firstTriangle);
    mix(&solid.triangleCount, sizeof solid.triangleCount);
  }
  return h == 0 ? 1 : h;
}

}  // namespace

void NavMesh::RebuildIfChanged() {
  Impl& m = *impl_;
  GeometryBuffer geometry = CollectStaticGeometry(m.engine.scenes());
  // A scene that built its mesh while it loaded (an agent placed in a wake) needs no second bake
  // of the same world.
  if (m.built && m.builtScene == &m.engine.scenes().active() && m.bakedFingerprint == Fingerprint(geometry)) return;
  BuildFrom(geometry);
}

bool NavMesh::Build() {
  return BuildFrom(CollectStaticGeometry(impl_->engine.scenes()));
}

// Replaces the whole mesh: saves agent places, frees the old Detour objects, bakes, fills the tile
// cache, builds the tiles, then sets up the crowd and puts the agents back. Returns false when
// set-up fails or a tile could not be added; in the latter case the tiles that did work stay in
// use.
bool NavMesh::BuildFrom(const GeometryBuffer& geometry) {
  Impl& m = *impl_;
  // Agents keep their place and destination across the bake.
  std::vector<std::pair<NavMeshAgent*, Vec3>> places;
  // Runs before FreeMesh because an agent in the crowd is asked for its simulated position, which
  // may differ from its node's. Subtracting baseOffset gives the point on the ground. The index is
  // cleared since it belongs to the old crowd.
  for (NavMeshAgent* a : m.agents) {
    places.emplace_back(a, a->crowdIndex_ >= 0 ? AgentNextPosition(*a) - Vec3(0, a->baseOffset, 0)
                                               : a->node().position() - Vec3(0, a->baseOffset, 0));
    a->crowdIndex_ = -1;
  }
  for (NavMeshObstacle* o : m.obstacles) {
    // The reference belongs to the old tile cache; clearing it lets ApplyObstacleChanges below
    // treat the obstacle as not yet added to the new one.
    o->ref_ = 0;
    o->carved_ = false;
    o->crowdIndex_ = -1;
  }
  m.FreeMesh();
  // Tick builds while this is false, so setting it before the result is known keeps a failed bake
  // from being repeated each frame.
  m.built = true;
  m.builtScene = &m.engine.scenes().active();
  // Counts failed attempts too, as the old mesh is gone either way.
  ++m.version;
  m.pendingRequests = 0;

  m.bakedFingerprint = Fingerprint(geometry);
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
  // At 14 bits each tile has 8 bits left, or 256 polygons. Layers beyond the limit are refused by
  // addTile below, and the build then returns false.
  if (tileBits > 14) {
    LogError("navigation mesh: {} tile layers exceed the 16384 the mesh can address; raise tileSize",
             bake.layers.size());
    tileBits = 14;
  }
  dtNavMeshParams np{};
  ToDt(bake.origin, np.orig);
  np.tileWidth = m.vp.tileWorldSize();
  np.tileHeight = m.vp.tileWorldSize();
  // For example, 100 layers round up to 128, so tileBits is 7 and 15 bits remain: 128 tiles of up
  // to 32768 polygons.
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  dtTileCacheParams tp{};
  // Origin and tile extent must match those of the mesh, since the cache generates the tiles that
  // go into it.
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
  // The order matters: the pointers are tested before use, and the query needs a mesh that is
  // already initialised. The cache keeps pointers to the allocator, compressor and mesh process,
  // so these must outlive it.
  if (!m.mesh || !m.tileCache || !m.query || dtStatusFailed(m.mesh->init(&np)) ||
      dtStatusFailed(m.tileCache->init(&tp, &m.alloc, &NavLayerCompressor(), &m.process)) ||
      dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) {
    LogError("navigation mesh: cannot set up Detour");
    m.FreeMesh();
    return false;
  }
  bool ok = bake.ok;
  // Several layers can share one column, and buildNavMeshTilesAt builds all layers of a column, so
  // the set makes sure each is built once.
  std::set<std::pair<int, int>> tiles;
  for (const NavTileLayer& layer : bake.layers) {
    // Must come from dtAlloc: with DT_COMPRESSEDTILE_FREE_DATA the cache takes ownership and
    // releases the copy with dtFree. When addTile fails, ownership stays here, hence the dtFree
    // below.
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
    // Slots that hold no tile have no header.
    if (!tile || !tile->header) continue;
    const Vec3 lo = FromDt(tile->header->bmin);
    const Vec3 hi = FromDt(tile->header->bmax);
    m.boundsMin = first ? lo : glm::min(m.boundsMin, lo);
    m.boundsMax = first ? hi : glm::max(m.boundsMax, hi);
    first = false;
  }

  // Doubles until agents, obstacles and one spare fit: 64 with 70 agents and 10 obstacles becomes
  // 128. Obstacles count because those that do not carve stand in the crowd. The doubling needs a
  // positive maxAgents.
  int capacity = m.settings.maxAgents;
  while (capacity < static_cast<int>(m.agents.size() + m.obstacles.size()) + 1) capacity *= 2;
  float radius = m.settings.agentRadius;
  // The crowd is set up for a largest radius, so the widest agent has to be included.
  for (NavMeshAgent* a : m.agents) radius = std::max(radius, a->radius);
  m.InitCrowd(capacity, radius);

  // Holes first, so the agents are planned on the finished mesh.
  ApplyObstacleChanges();
  for (auto& [agent, place] : places) {
    // An agent that finds no place on the new mesh is skipped and gets no plan, even with a
    // destination.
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
  // Obstacle changes come first so that agents are synced against the current mesh; the crowd then
  // moves, and FinishAgent runs on the result. With a delta time of 0 the crowd stands still, but
  // syncing and finishing still run.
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

// Advances the simulation alone: obstacle changes are not applied and agents are neither synced
// nor finished.
void NavMesh::StepCrowdOnly(float seconds) {
  Impl& m = *impl_;
  if (m.crowd && m.crowdUsed > 0 && seconds > 0) m.crowd->update(seconds, nullptr);
}

// Called before agents are placed in BuildFrom and before they are synced in Tick. The flush comes
// second so that it covers the changes UpdateObstacles has just made.
void NavMesh::ApplyObstacleChanges() {
  UpdateObstacles();
  FlushTileCache();
}

}  // namespace engine
