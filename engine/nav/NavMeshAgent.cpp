/*
 * Hands the agent's calls to the NavMesh service, which plans, steers and moves it. nav_ is set
 * while the agent is registered, from enable until disable or destroy. Without it, requests fail
 * or do nothing and queries return zero or the node's position.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/app/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneNode.h"

namespace engine {

void NavMeshAgent::OnEnable() {
  nav_ = &engine().RequireService<NavMesh>();
  nav_->Register(*this);
}

void NavMeshAgent::OnDisable() {
  Leave();
}

void NavMeshAgent::OnDestroy() {
  Leave();
}

// Runs on disable and again on destroy; clearing nav_ turns the second call into a no-op.
void NavMeshAgent::Leave() {
  if (!nav_) return;
  nav_->Unregister(*this);
  nav_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  return nav_ && nav_->AgentSetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (nav_) nav_->AgentResetPath(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  return nav_ && nav_->AgentWarp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
  return nav_ ? nav_->AgentRemainingDistance(*this) : 0.0f;
}

Vec3 NavMeshAgent::steeringTarget() const {
  return nav_ ? nav_->AgentSteeringTarget(*this) : node().position();
}

Vec3 NavMeshAgent::velocity() const {
  return nav_ ? nav_->AgentVelocity(*this, false) : Vec3(0);
}

Vec3 NavMeshAgent::desiredVelocity() const {
  return nav_ ? nav_->AgentVelocity(*this, true) : Vec3(0);
}

Vec3 NavMeshAgent::nextPosition() const {
  return nav_ ? nav_->AgentNextPosition(*this) : node().position();
}

Vec3 NavMeshAgent::pathEndPosition() const {
  return hasPath() ? pathEnd_ : nextPosition();
}

bool NavMeshAgent::hasPath() const {
  return nav_ && hasDestination_ && crowdIndex_ >= 0 && status_ != NavMeshPathStatus::PathInvalid;
}

// crowdIndex_ is negative while the agent has no place in the crowd. A destination whose plan is
// invalid is neither pending nor a path.
bool NavMeshAgent::pathPending() const {
  return nav_ && hasDestination_ && crowdIndex_ < 0;
}

bool NavMeshAgent::isOnNavMesh() const {
  return nav_ && nav_->AgentOnMesh(*this);
}

}  // namespace engine
