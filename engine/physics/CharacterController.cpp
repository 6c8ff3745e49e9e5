#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = std::isfinite(radius) && radius > 0.001f ? radius : 0.001f;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = std::isfinite(height) ? height : 0;
  ShapeChanged();
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = std::max(height_, 2 * radius_);
  s.direction = 1;
  return s;
}

namespace {

// How far to travel towards a hit so the surface is left `skin` away along its normal.
float TravelTo(const RaycastHit& hit, const Vec3& dir, float skin, float length) {
  const float facing = std::max(-glm::dot(dir, hit.normal), 0.05f);
  return std::clamp(hit.distance - skin / facing, 0.0f, length);
}

}  // namespace

CharacterController::Attempt CharacterController::TryMove(const Vec3& from, const Vec3& motion, bool lift) {
  PhysicsWorld& physics = *world();
  const Vec3 scale = glm::abs(node().lossyScale());
  const float halfHeight =
      std::max(std::max(height_, 2 * radius_) * scale.y * 0.5f, radius_ * std::max(scale.x, scale.z));
  const float skin = skinWidth_;
  const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit_, 0.0f, 90.0f)));
  const Vec3 up(0, 1, 0);
  const float footY = from.y - halfHeight;
  const Vec3 horizontal(motion.x, 0, motion.z);
  Attempt out;
  Vec3 pos = from;
  RaycastHit hit;

  // Lift by the step height first, so a low step passes under the capsule.
  float lifted = 0;
  if (lift) {
    lifted = stepOffset_;
    if (physics.SweepController(*this, pos, pos + up * (stepOffset_ + skin), hit))
      lifted = TravelTo(hit, up, skin, stepOffset_);
    pos.y += lifted;
  }
  if (motion.y > 0) {
    float rise = motion.y;
    if (physics.SweepController(*this, pos, pos + up * (motion.y + skin), hit)) {
      rise = TravelTo(hit, up, skin, motion.y);
      out.flags |= kCollidedAbove;
    }
    pos.y += rise;
  }

  // Slide along what is in the way; only walkable slopes (not step edges) may carry us up.
  Vec3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    const Vec3 dir = remaining / length;
    if (!physics.SweepController(*this, pos, pos + dir * (length + skin), hit)) {
      pos += remaining;
      break;
    }
    const float travel = TravelTo(hit, dir, skin, length);
    pos += dir * travel;
    Vec3 n = hit.normal;
    const bool slope = n.y >= cosLimit && hit.point.y - footY <= stepOffset_ + skin;
    if (!slope) {
      n.y = 0;
      if (glm::length(n) < 1e-4f) break;
      n = glm::normalize(n);
      out.flags |= kCollidedSides;
    }
    const Vec3 left = dir * (length - travel);
    remaining = left - n * glm::dot(left, n);
    if (glm::dot(remaining, horizontal) <= 0) break;
  }

  // Come back down by the lift and the motion's fall; a little further tells whether we stand.
  const float drop = lifted + std::max(-motion.y, 0.0f);
  if (physics.SweepController(*this, pos, pos - up * (drop + 2 * skin), hit)) {
    pos.y -= TravelTo(hit, -up, skin, drop);
    if (hit.normal.y > 1e-3f) out.flags |= kCollidedBelow;
    // Landing on something higher than a step (the edge of a tall box) is no step at all.
    if (lift && hit.point.y - footY > stepOffset_ + skin) out.steppedTooHigh = true;
  } else {
    pos.y -= drop;
  }
  out.position = pos;
  return out;
}

int CharacterController::Move(const Vec3& motion) {
  if (!isActiveAndEnabled() || !world()) {
    LogWarning("CharacterController.Move on {}: the controller is not active", node().path());
    return kCollidedNone;
  }
  if (!Finite(motion)) {
    LogError("CharacterController.Move on {}: ignored a non-finite motion", node().path());
    return collisionFlags_ = kCollidedNone;
  }
  const Vec3 start = node().position() + center_ * node().lossyScale();
  if (!Finite(start)) {
    LogError("CharacterController.Move on {}: the node's position is not finite", node().path());
    return collisionFlags_ = kCollidedNone;
  }
  const bool standing = motion.x == 0 && motion.z == 0 && motion.y <= 0;
  if (standing && StillAtRest()) {
    velocity_ = Vec3(0);
    return collisionFlags_;
  }
  const Vec3 from = world()->Depenetrate(*this, start);
  const bool lift = isGrounded() && stepOffset_ > 0 && glm::length(Vec3(motion.x, 0, motion.z)) > 1e-6f;
  Attempt result = TryMove(from, motion, lift);
  if (result.steppedTooHigh) result = TryMove(from, motion, false);
  world()->PlaceController(*this, result.position);
  const float dt = time().deltaTime();
  velocity_ = dt > 0 ? (result.position - start) / dt : Vec3(0);
  collisionFlags_ = result.flags;
  // Settled on the ground: the next standing moves would find the same.
  rest_.valid = standing && (result.flags & kCollidedBelow) && glm::distance(result.position, start) < 1e-5f;
  if (rest_.valid) {
    rest_.nodeVersion = node().transformVersion();
    rest_.layerEpoch = SceneNode::layerEpoch();
    rest_.skinWidth = skinWidth_;
    rest_.around = world()->SurroundingsOf(*this);
  }
  return result.flags;
}

bool CharacterController::StillAtRest() {
  return rest_.valid && rest_.nodeVersion == node().transformVersion() && rest_.layerEpoch == SceneNode::layerEpoch() &&
         rest_.skinWidth == skinWidth_ && rest_.around == world()->SurroundingsOf(*this);
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  if (!Finite(speed)) {
    LogError("CharacterController.SimpleMove on {}: ignored a non-finite speed", node().path());
    return isGrounded();
  }
  const float dt = time().deltaTime();
  const float g = world() ? world()->gravity().y : -9.81f;
  // Standing still keeps a frame's worth of gravity, so the ground is felt every frame.
  fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
  Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  return isGrounded();
}

}  // namespace engine
