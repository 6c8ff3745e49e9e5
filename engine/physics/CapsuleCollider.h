#pragma once
// A capsule collider: `height` tip to tip along the node's x, y or z axis (`direction` 0, 1, 2).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  /// Radius and tip-to-tip height in the node's space.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// The capsule's axis: 0 x, 1 y, 2 z; other values are logged and ignored.
  void SetDirection(int axis);
  ColliderShape shape() const override;

  template <class V>
  void VisitFields(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
