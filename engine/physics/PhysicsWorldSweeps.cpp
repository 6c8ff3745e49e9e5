// The character controller's capsule sweeps, depenetration and placement.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"

namespace engine {

// Sweeps the controller's own shape from one centre to another. The hit is reset first, so a false
// return leaves it blank, whether nothing was met or the sweep could not run.
bool PhysicsWorld::SweepController(CharacterController& controller, const Vec3& from, const Vec3& to, RaycastHit& hit) {
  hit = RaycastHit{};
  impl_->Sync();
  ColliderEntry* e = controller.entry_;
  // Bullet sweeps only convex shapes, and the cast to btConvexShape below relies on this check.
  if (!e || !e->object || !e->built.shape || !e->built.shape->isConvex()) return false;
  const Vec3 delta = to - from;
  const float length = glm::length(delta);
  // Written as a negated comparison so that a NaN length fails too; it also keeps the division for
  // the direction away from zero.
  if (!(length > 1e-6f) || !Finite(from) || !Finite(to)) return false;
  SweepQuery q;
  q.self = e->object.get();
  q.controllerOf = impl_.get();
  q.carrier = &controller.node();
  q.layer = controller.node().layer();
  q.from = from;
  q.direction = delta / length;
  q.length = length;
  // Both ends have identity rotation, matching how the controller's object is placed elsewhere
  // here: the capsule never turns with its node.
  const btTransform a(btQuaternion::getIdentity(), ToBt(from));
  const btTransform b(btQuaternion::getIdentity(), ToBt(to));
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(e->built.shape.get()), a, b, q);
  if (!q.found) return false;
  hit = q.hit;
  return true;
}

// Works out a position free of overlap by up to four rounds of placing the object, finding its
// deepest contact and stepping out along it. Only the physics object moves, and after a fourth
// push it still stands at the position before that push; PlaceController is what brings node and
// object together.
Vec3 PhysicsWorld::Depenetrate(CharacterController& controller, const Vec3& at) {
  impl_->Sync();
  ColliderEntry* e = controller.entry_;
  if (!e || !e->object || !Finite(at)) return at;
  struct Pushes : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const Impl* impl = nullptr;
    const SceneNode* carrier = nullptr;
    int layer = 0;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    // Replaces Bullet's group and mask filter, so other objects all reach addSingleResult, where
    // the engine's own rules decide.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      const float depth = -cp.getDistance();
      // Bullet gives overlap as a negative distance. Only a contact deeper than the best so far
      // goes on, so push ends up as the single deepest one, not a sum.
      if (depth <= 1e-4f || depth <= deepest) return 0;
      const bool selfIsA = w0->getCollisionObject() == self;
      ColliderEntry* other = ResolveWrapper(selfIsA ? w1 : w0);
      // Triggers, ignored layers and colliders at or below the controller's own node must not push
      // it. They are skipped before deepest is updated, so they cannot hide a real contact.
      if (!other || other->kind == EntryKind::Trigger || impl->Ignored(layer, LayerOf(*other)) ||
          other->collider->node().IsChildOf(carrier))
        return 0;
      // The normal points from B towards A.
      push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
      deepest = depth;
      return 0;
    }
  };
  Vec3 p = at;
  for (int i = 0; i < 4; ++i) {
    // contactTest reads the pose from the object itself, so it has to stand at p before each
    // round.
    impl_->PlaceObject(*e, btTransform(btQuaternion::getIdentity(), ToBt(p)));
    Pushes pushes;
    pushes.self = e->object.get();
    pushes.impl = impl_.get();
    pushes.carrier = &controller.node();
    pushes.layer = controller.node().layer();
    impl_->world.contactTest(e->object.get(), pushes);
    if (pushes.deepest <= 0) break;
    // The extra one per cent clears the surface instead of ending exactly on it: a depth of 0.1
    // moves the capsule 0.101.
    p += FromBt(pushes.push) * 1.01f;
  }
  return p;
}

void PhysicsWorld::PlaceController(CharacterController& controller, const Vec3& capsuleCenter) {
  ColliderEntry* e = controller.entry_;
  SceneNode& node = controller.node();
  const Vec3 offset = controller.center() * node.lossyScale();
  // Takes the scaled centre offset back off: a capsule centre at height 2, with center y 1 and
  // scale 1, puts the node at height 1. The node moves even when there is no physics object.
  node.SetPosition(capsuleCenter - offset);
  if (!e || !e->object) return;
  impl_->PlaceObject(*e, btTransform(btQuaternion::getIdentity(), ToBt(capsuleCenter)));
  // Read after SetPosition, so the entry records the version of the pose its object was just
  // given.
  e->nodeVersion = node.transformVersion();
}

// Summarises what lies near the controller as a count and the latest change stamp. The count
// matters beside the stamp, since an object that leaves need not raise the stamp of those that
// remain. Without an object in the world the result stays at its defaults.
PhysicsWorld::Surroundings PhysicsWorld::SurroundingsOf(CharacterController& controller) {
  impl_->Sync();
  Surroundings out;
  const ColliderEntry* e = controller.entry_;
  if (!e || !e->object || !e->inWorld) return out;
  struct Near : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    Surroundings* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // The controller's own object is left out, so its own moves do not show as a change;
      // returning true keeps the search going.
      if (o == self) return true;
      const ObjectInfo info = InfoOf(o);
      const uint64_t changed = info.collider ? info.collider->changedAt : info.body ? info.body->changedAt : 0;
      ++out->objects;
      out->lastChange = std::max(out->lastChange, changed);
      return true;
    }
  } near;
  near.self = e->object.get();
  near.out = &out;
  // As far as a standing move looks: its depenetration and the sweep down by two skins.
  const float reach = 2 * controller.skinWidth() + 0.05f;
  // Widens the bounds on every side: a skin width of 0.08 gives a reach of 0.21.
  const btVector3 pad(reach, reach, reach);
  const btBroadphaseProxy& proxy = *e->object->getBroadphaseHandle();
  impl_->broadphase.aabbTest(proxy.m_aabbMin - pad, proxy.m_aabbMax + pad, near);
  return out;
}

}  // namespace engine
