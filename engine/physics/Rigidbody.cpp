/*
 * Holds a body's settings and passes changes and requests on to the PhysicsWorld while the body is
 * registered there. OnEnable finds the world and adds the body, OnDisable removes it, and entry_
 * tells whether the world currently holds it. Property setters store their value first and then
 * report through PropertiesChanged, so they also work before the body is enabled. Velocities are
 * read from and written to the world when there is an entry, and to the stored fields otherwise.
 * Non-finite vectors are logged and dropped before they can reach the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneNode.h"

namespace engine {

// Covers a body destroyed while still registered, so the world is not left with an entry for a
// dead component.
Rigidbody::~Rigidbody() {
  if (world_ && entry_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  world_ = &engine().RequireService<PhysicsWorld>();
  world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

// Without an entry there is nothing to update: the new value simply waits in its field.
void Rigidbody::PropertiesChanged() {
  if (world_ && entry_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // Zero, negative, NaN and infinite masses all become 1e-4, so the stored mass is always finite
  // and positive.
  mass_ = std::isfinite(mass) && mass > 1e-4f ? mass : 1e-4f;
  PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
  // NaN, infinite and negative drag all turn into 0, which means no damping.
  drag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  // Setting the same value again returns early, so the world is not told of a change that did not
  // happen.
  if (useGravity_ == use) return;
  useGravity_ = use;
  PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  PropertiesChanged();
}

void Rigidbody::SetConstraints(int constraints) {
  // Bits outside the known axes are cut off. kFreezeAll is 126, as bit 0 is unused, so passing 127
  // stores 126.
  constraints_ = constraints & kFreezeAll;
  PropertiesChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches only the three rotation bits (112): with X position frozen (2), freezing gives 114 and
  // unfreezing returns to 2.
  SetConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
}

Vec3 Rigidbody::velocity() const {
  // The last argument picks the kind of velocity: false for linear, true for angular.
  return world_ && entry_ ? world_->BodyVelocity(*this, false) : velocity_;
}

Vec3 Rigidbody::angularVelocity() const {
  return world_ && entry_ ? world_->BodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (!Finite(velocity)) {
    LogError("Rigidbody on {}: ignored a non-finite velocity", node().path());
    return;
  }
  // Outside the world the value is kept in velocity_, which the getter then returns.
  if (world_ && entry_)
    world_->SetBodyVelocity(*this, velocity, false);
  else
    velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (!Finite(velocity)) {
    LogError("Rigidbody on {}: ignored a non-finite angular velocity", node().path());
    return;
  }
  if (world_ && entry_)
    world_->SetBodyVelocity(*this, velocity, true);
  else
    angularVelocity_ = velocity;
}

Vec3 Rigidbody::position() const {
  return node().position();
}
Quat Rigidbody::rotation() const {
  return node().rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!Finite(force)) {
    LogError("Rigidbody on {}: ignored a non-finite force", node().path());
    return;
  }
  // Unlike a velocity, a force given while the body is out of the world is not stored; it is lost.
  if (world_ && entry_) world_->AddBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    LogError("Rigidbody on {}: ignored a non-finite torque", node().path());
    return;
  }
  if (world_ && entry_) world_->AddBodyForce(*this, torque, mode, true);
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!Finite(position)) {
    LogError("Rigidbody on {}: ignored a non-finite MovePosition", node().path());
    return;
  }
  // Only records the target and raises its flag, with or without a world. A second call before the
  // target is used replaces the first.
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // A quaternion of nearly zero length has no direction to normalise, so it is refused along with
  // non-finite ones. Others may have any length: (w 2, x 0, y 0, z 0) is stored as w 1.
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w) || glm::length(rotation) < kEpsilon) {
    LogError("Rigidbody on {}: ignored a bad MoveRotation", node().path());
    return;
  }
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
  if (world_ && entry_) world_->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
  if (world_ && entry_) world_->SetBodySleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
  // A body that is not in the world counts as awake.
  return world_ && entry_ && world_->BodySleeping(*this);
}

}  // namespace engine
