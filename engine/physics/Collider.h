#pragma once
// Base of the physics shapes on a scene node. The node's layer is the collider's layer; a collider
// under an enabled Rigidbody (on its node or an ancestor) moves with that body, any other follows
// its node wherever it is moved.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticGeometry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

/// The shape a collider stands for, in its node's space before scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, tip to tip
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  // Mesh: triangles as three indices each; owned by the collider.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  bool convex = false;
  uint64_t meshVersion = 0;
};

class Collider : public Component, public StaticGeometrySource {
 public:
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerEnter/Exit) and never blocks anything.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Offset of the shape in the node's space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);
  int layer() const;
  /// The nearest enabled Rigidbody on this node or an ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  /// The world-space box around the shape.
  Bounds bounds() const;
  /// The shape in the node's space.
  virtual ColliderShape shape() const = 0;

  /// Enabled, solid and not carried by a simulated rigid body.
  bool ContributesStaticGeometry() const override;
  void AppendStaticGeometry(GeometryBuffer& out) const override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Subclasses call this when a shape field changes through a setter.
  void ShapeChanged();
  /// The world this collider is in while enabled, else null.
  PhysicsWorld* world() const { return world_; }

  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
