#pragma once
// A box collider: `size` around `center` in the node's space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Full size along the node's axes.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);
  ColliderShape shape() const override;

  template <class V>
  void VisitFields(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
    v("size", size_);
  }

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
