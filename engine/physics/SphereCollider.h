#pragma once
// A sphere collider of `radius` around `center`; scaled by the node's largest scale axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  /// Radius in the node's space.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape shape() const override;

  template <class V>
  void VisitFields(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
    v("radius", radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
