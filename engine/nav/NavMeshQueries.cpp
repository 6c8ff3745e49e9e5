// Queries of the mesh: nearest points, paths, rays, reachability and counts.
#include "engine/nav/NavMeshImpl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <unordered_set>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

namespace {

// Detour hands over the polygons in batches, so the best one is kept across calls. Squared
// distances are enough to rank them, and best stays 0 when no polygon was offered.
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
  // The extra unit on each side keeps the box from being flat where the bounds have no height.
  ToDt((boundsMax - boundsMin) * 0.5f + Vec3(1), half);
  NearestCollector collector(*query, target);
  query->queryPolygons(center, half, &filter, &collector);
  if (collector.best) dtVcopy(nearest, collector.bestPoint);
  return collector.best;
}

// Snaps the target to a polygon, first in a small box and then over the whole mesh, and asks
// Detour for the polygons between. Empty polys mean there is no route; otherwise end lies on the
// last polygon, or at startPos if that point cannot be computed.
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
  // The search box can yield a point further off than reach, so the distance is checked again: 0.9
  // of reach along both x and z is about 1.27 of reach away and counts as off the mesh.
  r.offMesh = !endRef || HorizontalDistance(FromDt(endPos), target) > reach || std::abs(endPos[1] - t[1]) > ext[1];
  if (!endRef) endRef = NearestAnywhere(t, endPos);
  if (!endRef) return r;
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  const dtStatus status =
      query->findPath(start, endRef, startPos, endPos, &filter, polys, &n, std::min(maxPolys, kMaxPathPolys));
  if (dtStatusFailed(status) || n == 0) return r;
  r.polys.assign(polys, polys + n);
  // When the goal cannot be reached or the buffer fills up, findPath still succeeds with a shorter
  // list, so only the last polygon tells whether it arrived.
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

// Looks for ground within one unit sideways and half an agent's height up or down, but at least 1:
// an agent 1.8 high searches 1, one 2.4 high searches 1.2. When it returns 0, nearest must not be
// read.
dtPolyRef NavMesh::Impl::StartPoly(const Vec3& at, float* nearest) const {
  if (!query || !Finite(at)) return 0;
  float p[3];
  ToDt(at, p);
  const float ext[3] = {kPlaceHorizontal, std::max(1.0f, 0.5f * settings.agentHeight), kPlaceHorizontal};
  dtPolyRef ref = 0;
  query->findNearestPoly(p, ext, &filter, &ref, nearest);
  return ref;
}

// ---- queries ---------------------------------------------------------------------------------

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
  const Impl& m = *impl_;
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!m.query || !Finite(point) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
  float p[3];
  ToDt(point, p);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) return std::nullopt;
  const float distance = dtVdist(p, nearest);
  // The search box reaches further at its corners than the distance asked for: with maxDistance 2,
  // a point 1.5 away on each axis is in the box but about 2.6 away.
  if (distance > maxDistance) return std::nullopt;
  NavMeshHit hit;
  hit.position = FromDt(nearest);
  hit.distance = distance;
  hit.hit = true;
  return hit;
}

// Goes from polygons to corners: StartPoly snaps the source, RouteFrom finds the polygons and
// findStraightPath pulls a taut line through them. An early return leaves no corners and the
// status PathInvalid.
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
    // Without corners from Detour the path is the bare segment between its ends, and it keeps the
    // route's status.
    path.corners = {FromDt(startPos), route.end};
  } else {
    for (int k = 0; k < n; ++k) path.corners.push_back(FromDt(&straight[k * 3]));
  }
  path.status = route.status;
  return path;
}

// A partial path also returns true, so callers that must arrive have to look at the status. The
// old contents of path are replaced even on failure.
bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path) const {
  path = FindPath(source, target);
  return path.status != NavMeshPathStatus::PathInvalid;
}

// Walks straight over the mesh from the snapped source until an edge stops it. A source off the
// mesh or a failed query counts as blocked at distance 0.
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
  // Detour leaves t at FLT_MAX when the ray gets to its end, so it is held to 1 before
  // interpolating. A t of 0.25 on a ray 8 long stops 2 from the start.
  const bool blocked = rh.t < 1.0f;
  const float t = blocked ? rh.t : 1.0f;
  float at[3];
  dtVlerp(at, startPos, end, t);
  float y = 0;
  // The ray is cast in the horizontal plane, so the interpolated height lies on the line and not
  // on the ground. The last polygon visited supplies the real height.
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

// The area is that of the outline seen from above, by the shoelace formula, so a slope counts with
// its footprint. A 2 by 2 square sums to 8 in twice and gives 4.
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

// Floods the mesh from the start through the polygon links, then sweeps the tiles and sorts each
// walkable polygon by whether the flood got to it. With no start polygon the flood is empty and
// all walkable ground is reported unreachable.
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
        // Marked when pushed, not when popped, so a polygon with several neighbours enters the
        // stack once and loops in the mesh come to an end.
        reached.insert(next);
        stack.push_back(next);
      }
    }
  }
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // The tile array has a fixed number of slots, and an empty one has no header.
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int k = 0; k < tile->header->polyCount; ++k) {
      const dtPoly& poly = tile->polys[k];
      if (!Walkable(poly)) continue;
      const NavMeshPolygon info = Describe(*tile, poly);
      // A reference holds the polygon's index in its lowest bits, so base | k equals the reference
      // the links gave to the flood.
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
      // The walk flag is tested first, and islands add to their own count but not to walkableArea.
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
