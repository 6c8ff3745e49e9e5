#pragma once
// A walking body: an upright capsule moved by Move() that slides along what it hits, climbs steps
// up to `stepOffset` and slopes up to `slopeLimit`, and keeps `skinWidth` away from surfaces.
// It is a solid collider to everything else (rays hit it, triggers see it, boxes bump off it);
// colliders below its own node (what it carries) never block it. The capsule stays upright
// whatever the node's rotation and sits at the node's position plus `center`.
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

/// Where the last Move touched something, as bits.
enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  /// Capsule radius in the node's space.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Tip-to-tip height (at least twice the radius).
  void SetHeight(float height);
  /// Highest step climbed without a slope.
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset > 0 ? offset : 0; }
  /// Steepest walkable slope in degrees.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  /// Gap kept between the capsule and what it touches.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width > 0.0001f ? width : 0.0001f; }

  /// Moves by `motion` (world metres), sliding along solid colliders; returns where it touched.
  int Move(const Vec3& motion);
  /// Moves at `speed` (metres per second, y ignored) for this frame with gravity; returns whether
  /// the body is grounded afterwards.
  bool SimpleMove(const Vec3& speed);
  /// The last Move touched ground below.
  bool isGrounded() const { return (collisionFlags_ & kCollidedBelow) != 0; }
  /// CollisionFlags bits of the last Move.
  int collisionFlags() const { return collisionFlags_; }
  /// Movement of the last Move per second of frame time.
  const Vec3& velocity() const { return velocity_; }

  ColliderShape shape() const override;
  /// A walking body is never part of the static world.
  bool ContributesStaticGeometry() const override { return false; }

  template <class V>
  void VisitFields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("slopeLimit", slopeLimit_);
    v("stepOffset", stepOffset_);
    v("skinWidth", skinWidth_);
  }

 private:
  struct Attempt {
    Vec3 position{0, 0, 0};
    int flags = kCollidedNone;
    bool steppedTooHigh = false;
  };
  /// One try at a move from capsule centre `from`, lifting by the step height first or not.
  Attempt TryMove(const Vec3& from, const Vec3& motion, bool lift);
  /// Nothing moved the body or changed around it since it settled.
  bool StillAtRest();

  float radius_ = 0.5f;
  float height_ = 2;
  float slopeLimit_ = 45;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  int collisionFlags_ = kCollidedNone;
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;  // SimpleMove's accumulated gravity
  // Where a standing move left the body, and what lay around it then: while neither changes, a
  // move that only stands (no sideways motion, no rise) has the same outcome and is skipped.
  struct Rest {
    bool valid = false;
    uint64_t nodeVersion = 0;
    uint64_t layerEpoch = 0;
    float skinWidth = 0;
    PhysicsWorld::Surroundings around;
  };
  Rest rest_;
};

}  // namespace engine
