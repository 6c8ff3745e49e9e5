// Obstacles: carved into the tile cache, or standing in the crowd when they do not carve.
#include "engine/nav/NavMeshImpl.h"

#include <DetourCommon.h>

#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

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
  // The hole and the crowd slot are given up while the obstacle is still known, before its pointer
  // leaves the list.
  Uncarve(o);
  RemoveFromCrowd(o.crowdIndex_);
  std::erase(m.obstacles, &o);
}

// Compares each pose with the last frame's to see movement, and with the carved one to see whether
// the hole still fits. Carve reads lastPose_, so that must be stored first. Requests short of a
// full batch are still pending on return.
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
    // With the default 0.5, an obstacle last seen moving at 10.0 counts as still from 10.5 on.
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

// Queues a hole widened by the agent's radius, because agents are planned as points at their
// centre. bmin and bmax repeat the hole's bounds only to count the tiles it touches.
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
    // Upright means tilted by less than one degree. A box turned upside down has up.y near -1 and
    // takes the other branch.
    if (up.y > std::cos(glm::radians(1.0f))) {
      // Upright: a box turned about the vertical, which is what the tile cache cuts exactly.
      const Vec3 forward = p.rotation * Vec3(0, 0, 1);
      // A quarter turn that takes +Z to +X gives atan2(1, 0), which is 90 degrees.
      const float yaw = std::atan2(forward.x, forward.z);
      // Lowering the centre and raising the half height by the same amount moves only the bottom:
      // centre 1, half height 1 and below 0.4 become 0.8 and 1.2, a span from -0.4 to 2.
      const float center[3] = {c.x, c.y - below * 0.5f, c.z};
      const float extents[3] = {half.x + r, half.y + below * 0.5f, half.z + r};
      status = m.tileCache->addBoxObstacle(center, extents, yaw, &ref);
      // Half the diagonal covers the box at any yaw.
      const float reach = std::sqrt(extents[0] * extents[0] + extents[2] * extents[2]);
      ToDt(Vec3(c.x - reach, c.y - half.y - below, c.z - reach), bmin);
      ToDt(Vec3(c.x + reach, c.y + half.y, c.z + reach), bmax);
    } else {
      // Tipped over: its upright bounds.
      Vec3 lo(std::numeric_limits<float>::max());
      Vec3 hi(std::numeric_limits<float>::lowest());
      for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on each axis, so 0 to 7 visit all eight corners.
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
    // The hole is round, so under uneven scaling the larger horizontal scale is used and the whole
    // shape is covered.
    const float radius = o.radius * std::max(scale.x, scale.z) + r;
    const float height = o.height * scale.y;
    const float base[3] = {c.x, c.y - height * 0.5f - below, c.z};
    status = m.tileCache->addObstacle(base, radius, height + below, &ref);
    ToDt(Vec3(c.x - radius, base[1], c.z - radius), bmin);
    ToDt(Vec3(c.x + radius, base[1] + height + below, c.z + radius), bmax);
  }
  // carved_ stays false, so UpdateObstacles tries again on later frames; the flag keeps the log to
  // one message.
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
  // Cleared before the tile cache is checked, so an obstacle does not go on claiming a hole when
  // there is no cache.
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
  // Reset after a failure too, so the next flush waits for new requests instead of repeating at
  // once.
  m.pendingRequests = 0;
  ++m.version;
}

// Keeps a non-carving obstacle in the crowd as a motionless agent. An unchanged one is put back on
// its anchor; otherwise it is removed and added anew, possibly after the crowd has grown.
void NavMesh::StandObstacle(NavMeshObstacle& o) {
  Impl& m = *impl_;
  if (!m.crowd || !m.query) return;
  const NavMeshObstacle::Pose& p = o.lastPose_;
  const Vec3 scale = glm::abs(p.scale);
  const bool box = p.shape == NavMeshObstacleShape::Box;
  // A box is stood in for by the circle around its footprint: 3 by 4 gives a radius of 2.5.
  const float radius =
      box ? 0.5f * glm::length(Vec2(p.size.x * scale.x, p.size.z * scale.z)) : p.radius * std::max(scale.x, scale.z);
  const float height = box ? std::abs(p.size.y) * scale.y : p.height * scale.y;
  const Vec3 base = p.position - Vec3(0, 0.5f * height, 0);
  if (o.crowdIndex_ >= 0) {
    dtCrowdAgent* ag = m.crowd->getEditableAgent(o.crowdIndex_);
    const dtPolyRef anchor = static_cast<dtPolyRef>(o.anchorPoly_);
    // Rebuilding a tile makes its old polygon references invalid, so the anchor polygon is checked
    // as well as position and radius.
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
  // A Detour crowd fixes its capacity and largest radius when it is initialised, so either
  // shortage needs GrowCrowd. A full crowd of 64 is asked to become 128; the crowd pointer is
  // checked again afterwards.
  const bool full = m.crowdUsed >= m.crowdCapacity;
  if (full || radius > m.crowdRadius)
    GrowCrowd(full ? m.crowdCapacity * 2 : m.crowdCapacity, std::max(m.crowdRadius, radius));
  if (!m.crowd) return;
  dtCrowdAgentParams params;
  // Zero speed, acceleration and update flags are what keep this agent from moving or steering by
  // itself.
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
  // The polygon is read back from the crowd because addAgent does its own search for one.
  o.anchorPoly_ = m.crowd->getAgent(index)->corridor.getFirstPoly();
}

}  // namespace engine
