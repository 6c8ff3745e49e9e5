/*
 * Keeps a capsule's radius, height and axis, reports accepted changes through ShapeChanged() and
 * describes them through shape().
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Refused before the write, so direction_ keeps its previous axis and ShapeChanged() is not
  // called.
  if (axis < 0 || axis > 2) {
    LogError("CapsuleCollider: direction {} is not 0 (x), 1 (y) or 2 (z)", axis);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine
