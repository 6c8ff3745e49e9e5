// NavMeshAgents on the Detour crowd: placing, planning, steering params and arrival.
#include "engine/nav/NavMeshImpl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

// Frees the old crowd with every agent in it, so crowd indices held by agents and obstacles are
// stale afterwards; GrowCrowd sets them to -1 first. On failure the crowd is null with capacity 0,
// which is why the other methods test for a null crowd.
bool NavMesh::Impl::InitCrowd(int capacity, float radius) {
  dtFreeCrowd(crowd);
  crowdUsed = 0;
  crowdCapacity = 0;
  crowd = dtAllocCrowd();
  // dtCrowd derives its neighbour grid and its polygon search box from this radius, so it must not
  // be zero.
  radius = std::max(radius, 0.05f);
  if (!crowd || !crowd->init(capacity, radius, mesh)) {
    LogError("navigation mesh: cannot set up a crowd of {} agents", capacity);
    dtFreeCrowd(crowd);
    crowd = nullptr;
    return false;
  }
  crowdCapacity = capacity;
  crowdRadius = radius;
  // Agents query with filter 0 (queryFilterType in DesiredParams). Including only the walk flag
  // keeps them from being routed over islands.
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
  // Indexed by crowd slot, not by agent, so that SyncAgent can look up a neighbour's priority from
  // the slot number alone.
  slotPriority.assign(static_cast<size_t>(capacity), 50);
  return true;
}

// ---- agents ----------------------------------------------------------------------------------

void NavMesh::DesiredParams(const NavMeshAgent& a, dtCrowdAgentParams& p) {
  // Fields not set below, such as the separation weight and the user data, must be zero and not
  // leftover stack memory.
  std::memset(&p, 0, sizeof p);
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  // Stopped and arrived agents brake on their path instead of dropping it.
  p.maxSpeed = a.isStopped || a.arrived_ ? 0.0f : std::max(0.0f, a.speed);
  // FinishAgent lowers brakeSpeed_ as the end comes near; it is infinite further out, which leaves
  // the agent's own speed as the limit.
  if (a.autoBraking) p.maxSpeed = std::min(p.maxSpeed, a.brakeSpeed_);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  // No separation: it pushes agents apart over the whole query range, so a queue would drift off
  // its places and an agent would stall short of a goal beside a standing obstacle.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  const int quality = static_cast<int>(a.obstacleAvoidanceType);
  // A standing agent (stopped, arrived, waiting in a queue) has no speed to choose: sampling
  // velocities up to zero would give zero anyway, at the cost of the whole sampling pattern.
  if (!a.avoidanceSuppressed_ && quality > 0 && p.maxSpeed > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Type 0 means no avoidance, and types 1 to 4 map to the sets 0 to 3 that InitCrowd filled: type
  // 4 uses {7, 3, 3}. For type 0 the clamp gives a valid set, which goes unused because the flag
  // is off.
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(quality - 1, 0, 3));
  p.queryFilterType = 0;
}

// Lists the agent even when it cannot be placed yet. With placeVersion_ at 0, which differs from
// any nonzero mesh version, SyncAgent tries again later although the node has not moved.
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

// The list holds plain pointers, so this has to run before the agent is destroyed. The crowd slot
// is given back here too.
void NavMesh::Unregister(NavMeshAgent& a) {
  Impl& m = *impl_;
  RemoveFromCrowd(a.crowdIndex_);
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  std::erase(m.agents, &a);
}

// Takes the index by reference and sets it to -1, so a second call does nothing and crowdUsed
// drops once per slot. Without a crowd it just clears the index.
void NavMesh::RemoveFromCrowd(int& crowdIndex) {
  Impl& m = *impl_;
  if (crowdIndex >= 0 && m.crowd) {
    m.crowd->removeAgent(crowdIndex);
    --m.crowdUsed;
  }
  crowdIndex = -1;
}

// A dtCrowd cannot be resized, so a new one is made and the agents are placed in it again. Slots
// change and velocities are lost: after any call that may end up here, read crowdIndex_ again and
// fetch dtCrowdAgent pointers anew.
void NavMesh::GrowCrowd(int capacity, float radius) {
  Impl& m = *impl_;
  // Positions are copied out now because InitCrowd frees the crowd they are read from. Agents
  // without a slot are left to SyncAgent.
  std::vector<std::pair<NavMeshAgent*, Vec3>> saved;
  for (NavMeshAgent* a : m.agents) {
    if (a->crowdIndex_ < 0) continue;
    saved.emplace_back(a, FromDt(m.crowd->getAgent(a->crowdIndex_)->npos));
    a->crowdIndex_ = -1;
  }
  // Standing obstacles come back on the next frame.
  for (NavMeshObstacle* o : m.obstacles) o->crowdIndex_ = -1;
  // On failure every agent stays at index -1, the same state as being off the mesh.
  if (!m.InitCrowd(capacity, radius)) return;
  // The new slots have no corridor, so agents with a destination need a fresh plan.
  for (auto& [agent, at] : saved)
    if (PlaceAgentAt(*agent, at, kPlaceHorizontal, false) && agent->hasDestination_) PlanAgent(*agent);
}

// Snaps `feet` to the nearest polygon and takes a new slot there, even if the agent had one.
// Velocity and corridor are dropped, so callers plan again when there is a destination. If no
// polygon is in reach it returns false with the old slot still held, and callers that no longer
// want the agent there must call RemoveFromCrowd themselves.
bool NavMesh::PlaceAgentAt(NavMeshAgent& a, const Vec3& feet, float reach, bool warn) {
  Impl& m = *impl_;
  if (!m.query || !m.crowd || !Finite(feet)) return false;
  float p[3];
  ToDt(feet, p);
  // Half extents of the search box. An agent 1.8 high searches 1.0 up and down, one 3.0 high
  // searches 1.5.
  const float ext[3] = {reach, std::max(1.0f, 0.5f * a.height), reach};
  dtPolyRef ref = 0;
  float nearest[3];
  // The query also succeeds when the box holds no polygon; then only the zero ref tells.
  if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) {
    if (warn && !a.warnedPlacement_)
      LogWarning("NavMeshAgent \"{}\": no navigation mesh near ({:.2f}, {:.2f}, {:.2f})", a.node().path(), feet.x,
                 feet.y, feet.z);
    // One warning until a placement succeeds, or an agent off the mesh would log on each retry.
    a.warnedPlacement_ = warn || a.warnedPlacement_;
    return false;
  }
  // An agent that already has a slot needs no extra room, since its own is released below. A full
  // crowd of 64 grows to 128.
  const bool full = a.crowdIndex_ < 0 && m.crowdUsed >= m.crowdCapacity;
  if (full || a.radius > m.crowdRadius)
    GrowCrowd(full ? m.crowdCapacity * 2 : m.crowdCapacity, std::max(m.crowdRadius, a.radius));
  // GrowCrowd may have failed and left no crowd.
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
  // Remembers this write, so SyncAgent does not mistake it for a move by hand and place the agent
  // again.
  a.lastWrittenPosition_ = node.position();
  a.lastNodeVersion_ = node.transformVersion();
  return true;
}

// Finds the whole route to destination_, which must be set before the call, and writes it straight
// into the agent's corridor. A partial route still returns true; false means no slot or no route
// at all.
bool NavMesh::PlanAgent(NavMeshAgent& a) {
  Impl& m = *impl_;
  // Stamped before anything can fail, so SyncAgent does not repeat a hopeless plan every frame but
  // waits for the next mesh version.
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
    // Within 5 cm it is the same ground under a new polygon ref: the corridor is moved over, and
    // slot and velocity are kept. Anything further goes through PlaceAgentAt.
    if (ref && HorizontalDistance(FromDt(nearest), at) < 0.05f) {
      ag->corridor.reset(ref, nearest);
      dtVcopy(ag->npos, nearest);
      start = ref;
    } else {
      if (!PlaceAgentAt(a, at, kRescueHorizontal, true)) {
        // The failed placement left the old slot in use. Without it the agent counts as off the
        // mesh, and SyncAgent looks after it.
        RemoveFromCrowd(a.crowdIndex_);
        return false;
      }
      // The agent has a new slot, perhaps in a new crowd, so the earlier pointer must not be used.
      ag = m.crowd->getEditableAgent(a.crowdIndex_);
      start = ag->corridor.getFirstPoly();
    }
  }
  // The corridor has a fixed size inside dtCrowd, so kAgentPathPolys must not exceed it.
  const Route route = m.RouteFrom(start, ag->npos, a.destination_, kAgentPathPolys);
  a.arrived_ = false;
  if (route.polys.empty()) {
    // hasDestination_ stays set, so the route is tried again when the mesh changes.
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
  // The target is the last polygon of the route, not the one under destination_. So even on a
  // partial route the crowd sees its corridor reach the target and does not replan for falling
  // short.
  ag->targetRef = route.polys.back();
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  // The crowd finds the corners on its next step; the steering target is wanted now.
  ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          m.query, &m.filter);
  // Lifts the limit left from braking at the previous goal; FinishAgent works out a new one.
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

// Hands changed settings to the crowd. It can rebuild the crowd when the radius has grown, so
// callers must check crowdIndex_ again afterwards.
void NavMesh::SyncAgentParams(NavMeshAgent& a) {
  Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return;
  dtCrowdAgentParams want;
  DesiredParams(a, want);
  if (want.radius > m.crowdRadius) {
    // Placing the agents again applies their current parameters, so nothing is left to do here.
    GrowCrowd(m.crowdCapacity, want.radius);
    return;
  }
  const dtCrowdAgentParams& have = m.crowd->getAgent(a.crowdIndex_)->params;
  // Comes before the comparison because the priority is not among the crowd's parameters; a change
  // of priority alone would otherwise be lost.
  m.slotPriority[static_cast<size_t>(a.crowdIndex_)] = a.avoidancePriority;
  if (have.radius == want.radius && have.height == want.height && have.maxAcceleration == want.maxAcceleration &&
      have.maxSpeed == want.maxSpeed && have.updateFlags == want.updateFlags &&
      have.obstacleAvoidanceType == want.obstacleAvoidanceType)
    return;
  m.crowd->updateAgentParameters(a.crowdIndex_, &want);
}

// Carries changes of the node and the mesh into the crowd; FinishAgent carries the crowd's result
// back to the node.
void NavMesh::SyncAgent(NavMeshAgent& a) {
  Impl& m = *impl_;
  SceneNode& node = a.node();
  const Vec3 feet = node.position() - Vec3(0, a.baseOffset, 0);
  if (a.crowdIndex_ < 0) {
    // Off the mesh: try again when it has moved or the mesh has changed.
    if (node.transformVersion() == a.lastNodeVersion_ && a.placeVersion_ == m.version) return;
    // Both stamps are set before the try, so a failure is not repeated until the node moves or the
    // mesh changes.
    a.placeVersion_ = m.version;
    a.lastNodeVersion_ = node.transformVersion();
    if (PlaceAgentAt(a, feet, kPlaceHorizontal, true) && a.hasDestination_) PlanAgent(a);
    return;
  }
  if (a.updatePosition && node.transformVersion() != a.lastNodeVersion_) {
    // The version also changes when the node only turns; that must not cost the agent its slot and
    // velocity.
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
  // Planning above may have taken the agent out of the crowd.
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
  // A lower number is more important. An agent of 30 among neighbours of 50 and 60 walks on; one
  // neighbour of 30 or 20 makes it steer. Without neighbours nothing is suppressed.
  bool suppress = ag->nneis > 0;
  for (int k = 0; k < ag->nneis && suppress; ++k)
    if (m.slotPriority[static_cast<size_t>(ag->neis[k].idx)] <= a.avoidancePriority) suppress = false;
  a.avoidanceSuppressed_ = suppress;
  SyncAgentParams(a);
}

// Decides arrival and the braking speed from the crowd's current position, then writes position
// and heading to the node.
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
    // Distance needed to stop, v² / 2a: speed 3.5 with acceleration 8 needs 12.25 / 16, about
    // 0.77.
    const float braking = a.autoBraking ? speed * speed / (2 * accel) : 0.0f;
    // Infinity means no limit. Near the end it becomes sqrt(2 * a * d): with acceleration 8 and
    // 0.25 left before the stopping distance, the agent may still go at 2.
    float brake = std::numeric_limits<float>::infinity();
    if (ag->ncorners == 0 || lower <= stop + kRearriveMargin + braking) {
      const float remaining = ExactRemaining(a);
      a.remainingCache_ = remaining;
      a.remainingTick_ = m.tick;
      // Between `stop` and the margin beyond it the state stays as it was, so an agent nudged by
      // others does not flip between arrived and walking.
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
  // Syncing may have rebuilt the crowd, so the slot is checked and the pointer fetched again.
  if (a.crowdIndex_ < 0) return;
  ag = m.crowd->getAgent(a.crowdIndex_);
  SceneNode& node = a.node();
  if (a.updatePosition) {
    const Vec3 at = FromDt(ag->npos) + Vec3(0, a.baseOffset, 0);
    // A standing agent's node is left alone, so its transform version does not change for nothing.
    if (glm::distance(at, node.position()) > 1e-6f) node.SetPosition(at);
  }
  if (a.updateRotation && dt > 0) {
    // Height is dropped so the agent stays upright on slopes.
    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    // Below a slow walk the heading is noise from avoidance.
    if (glm::length(flat) > 0.1f)
      node.SetRotation(RotateTowards(node.rotation(), LookRotation(flat), std::max(0.0f, a.angularSpeed) * dt));
  }
  a.lastWrittenPosition_ = node.position();
  a.lastNodeVersion_ = node.transformVersion();
}

// Pulls a straight path through the corridor and adds up its legs. It ends at the corridor's
// target, so on a partial route it measures to the nearest reachable point, and the agent can
// arrive there. The caller must make sure the agent has a slot.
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

// Builds the mesh on demand and plans at once. True also covers a partial route. If the agent
// cannot be placed, its previous destination is kept.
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
  // Stored before planning because PlanAgent reads it, and kept if that fails so a later mesh can
  // still give a route.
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
  // The destination becomes the agent's own feet, hence the base offset is taken off again.
  a.destination_ = AgentNextPosition(a) - Vec3(0, a.baseOffset, 0);
  if (a.crowdIndex_ < 0 || !m.crowd) return;
  m.crowd->resetMoveTarget(a.crowdIndex_);
  SyncAgentParams(a);
}

// When no mesh is near `position`, the agent keeps its slot and path. Otherwise the new slot has
// no corridor, and the path state is cleared to match.
bool NavMesh::AgentWarp(NavMeshAgent& a, const Vec3& position) {
  Impl& m = *impl_;
  if (!m.built) Build();
  if (!PlaceAgentAt(a, position, kPlaceHorizontal, true)) return false;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::PathComplete;
  a.destination_ = AgentNextPosition(a) - Vec3(0, a.baseOffset, 0);
  // PlaceAgentAt set the parameters while arrived_ could still be true, which means a top speed of
  // 0.
  SyncAgentParams(a);
  return true;
}

// Zero without a destination, infinite when off the mesh or without a route, so a test for "close
// enough" does not pass by mistake in the latter cases.
float NavMesh::AgentRemainingDistance(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  if (!a.hasDestination_) return 0;
  if (a.crowdIndex_ < 0 || !m.crowd || a.status_ == NavMeshPathStatus::PathInvalid)
    return std::numeric_limits<float>::infinity();
  // Measured at most once per tick however often it is read; setting remainingTick_ to 0 elsewhere
  // discards the value.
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
  // The first three floats are the next corner; with no corner left, the end of the path is the
  // target.
  return ag->ncorners > 0 ? FromDt(ag->cornerVerts) : a.pathEnd_;
}

Vec3 NavMesh::AgentVelocity(const NavMeshAgent& a, bool desired) const {
  const Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return Vec3(0);
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  // nvel is the velocity chosen after avoidance, vel the one reached within the acceleration
  // limit.
  return FromDt(desired ? ag->nvel : ag->vel);
}

// In node space, with the base offset added; without a slot it is the node's own position.
Vec3 NavMesh::AgentNextPosition(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  if (a.crowdIndex_ < 0 || !m.crowd) return a.node().position();
  return FromDt(m.crowd->getAgent(a.crowdIndex_)->npos) + Vec3(0, a.baseOffset, 0);
}

bool NavMesh::AgentOnMesh(const NavMeshAgent& a) const {
  const Impl& m = *impl_;
  // Holding a slot is not enough: the state turns invalid when the ground under the agent is
  // carved away.
  return a.crowdIndex_ >= 0 && m.crowd && m.crowd->getAgent(a.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace engine
