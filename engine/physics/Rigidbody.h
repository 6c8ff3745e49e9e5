#pragma once
// A simulated body: the solid colliders on its node and on descendants without a body of their
// own move with it. A kinematic body follows its node (or MovePosition) and pushes others; a
// simulated one writes its pose to the node after every physics step.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
  Force,           // over the next step, scaled by mass
  Acceleration,    // over the next step, ignoring mass
  Impulse,         // at once, scaled by mass
  VelocityChange,  // at once, ignoring mass
};

/// Axes a body may not move or turn along (world axes), as bits.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  /// Mass in kilograms.
  float mass() const { return mass_; }
  /// Mass in kilograms; values at or below zero are taken as a small positive mass.
  void SetMass(float mass);
  /// Linear damping per second (0: none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// Angular damping per second.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  /// Whether the world's gravity pulls the body.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  /// A kinematic body follows its node and is not moved by forces or contacts.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  /// Frozen axes, as RigidbodyConstraints bits.
  int constraints() const { return constraints_; }
  /// A mask of RigidbodyConstraints.
  void SetConstraints(int constraints);
  /// Whether rotation is frozen on all three axes.
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  /// World velocity in metres per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// World angular velocity in radians per second.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  /// The node's world pose.
  Vec3 position() const;
  Quat rotation() const;

  /// Pushes the body through its centre; no effect on a kinematic body.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Turns the body about a world axis (the vector's direction, its length the strength).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Moves the body to `position` during the next step (a kinematic body pushes what is in the
  /// way; a simulated one is placed there).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  /// Puts the body to rest until something touches it or WakeUp is called.
  void Sleep();
  void WakeUp();
  /// Resting and skipped by the simulation until disturbed.
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("constraints", constraints_);
  }

 private:
  friend class PhysicsWorld;
  void PropertiesChanged();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  // Kept while the body is out of the world, so it resumes as it left.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0, 0, 0};
  Quat moveRotation_{1, 0, 0, 0};
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
};

}  // namespace engine
