// Trigger pairs: which colliders overlap each trigger after a step, and their enter and exit
// events. A pass tests only what moved, changed or came and went since the last one; a pair of
// two things that both stood still keeps its state, so standing furniture costs nothing.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The objects whose broadphase bounds meet an object's shape.
struct Candidates : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  std::vector<btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o != self) found->push_back(o);
    return true;
  }
};

// The colliders of the other object that touch the trigger, as Bullet's own contact test finds them.
struct Touching : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<ColliderEntry*>* found = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > kTouchDistance) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    if (ColliderEntry* e = ResolveWrapper(other)) found->push_back(e);
    return 0;
  }
};

enum class Touch { No, Yes, Unsure };

// Whether two boxes touch: no axis among their faces' normals and the crosses of their edges
// separates them. Bullet's own box test takes boxes so, with sharp corners.
bool BoxesTouch(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB) {
  const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = poseA.getBasis();
  const btMatrix3x3& rb = poseB.getBasis();
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges give a zero cross
    }
  const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
  const float t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
  for (int i = 0; i < 3; ++i) {
    const float reachB = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + reachB + kTouchDistance) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reachA = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reachA + eb[j] + kTouchDistance) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float reachA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float reachB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB + kTouchDistance) return false;
    }
  }
  return true;
}

// Whether bounds lie within a box, or within the touch distance of its faces: whatever they
// hold then touches the box.
bool BoundsInsideBox(const btBoxShape& box, const btTransform& pose, const btVector3& lo, const btVector3& hi) {
  const btVector3 center = (lo + hi) * 0.5f;
  const btVector3 half = (hi - lo) * 0.5f;
  const btMatrix3x3& axes = pose.getBasis();
  const btVector3 local = (center - pose.getOrigin()) * axes;  // the centre in the box's frame
  const btVector3 extents = box.getHalfExtentsWithMargin();
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis = axes.getColumn(i);
    const float reach = half.x() * std::abs(axis.x()) + half.y() * std::abs(axis.y()) + half.z() * std::abs(axis.z());
    if (std::abs(local[i]) + reach > extents[i] + kTouchDistance) return false;
  }
  return true;
}

// Whether two convex shapes touch, by GJK alone: Bullet's contact test also works out how deep
// they overlap, which a trigger never needs and which costs ten times as much. GJK measures the
// shapes without their margins, so the margins come off its distance.
Touch ConvexTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return BoxesTouch(static_cast<const btBoxShape&>(a), poseA, static_cast<const btBoxShape&>(b), poseB) ? Touch::Yes
                                                                                                          : Touch::No;
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
  if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess, result))
    return result.distance - a.getMargin() - b.getMargin() <= kTouchDistance ? Touch::Yes : Touch::No;
  return result.status == btGjkEpaSolver2::sResults::Penetrating ? Touch::Yes : Touch::Unsure;
}

}  // namespace

PhysicsWorld::Impl::PairKey PhysicsWorld::Impl::PairKeyOf(const ColliderEntry& x, const ColliderEntry& y) {
  const uint64_t a = x.collider->instanceId(), b = y.collider->instanceId();
  return PairKey(std::min(a, b), std::max(a, b));
}

PhysicsWorld::Impl::PairRecord PhysicsWorld::Impl::MakeRecord(ColliderEntry& x, ColliderEntry& y) const {
  ColliderEntry* lo = &x;
  ColliderEntry* hi = &y;
  if (hi->collider->instanceId() < lo->collider->instanceId()) std::swap(lo, hi);
  auto bodyNodeOf = [](const ColliderEntry& e) -> SceneNode* {
    Rigidbody* rb = e.attached;
    return rb && &rb->node() != &e.collider->node() ? &rb->node() : nullptr;
  };
  PairRecord r;
  r.a = lo->collider;
  r.b = hi->collider;
  r.bodyA = bodyNodeOf(*lo);
  r.bodyB = bodyNodeOf(*hi);
  r.entryA = lo;
  r.entryB = hi;
  return r;
}

bool PhysicsWorld::Impl::TriggerPairAllowed(const ColliderEntry& trigger, const ColliderEntry& other) const {
  if (&trigger == &other || &trigger.collider->node() == &other.collider->node()) return false;
  if (trigger.attached && trigger.attached == other.attached) return false;
  // Two volumes only meet when one of them is carried by a body.
  if (other.kind == EntryKind::Trigger && !trigger.attached && !other.attached) return false;
  return !Ignored(LayerOf(trigger), LayerOf(other));
}

// ---- what moved ------------------------------------------------------------------------------

void PhysicsWorld::Impl::MarkMoved(ColliderEntry& e) {
  e.changedAt = ++changes;
  if (e.moved) return;
  e.moved = true;
  movedColliders.push_back(&e);
}

void PhysicsWorld::Impl::MarkMoved(BodyEntry& b) {
  b.changedAt = ++changes;
  if (b.moved) return;
  b.moved = true;
  movedBodies.push_back(&b);
}

void PhysicsWorld::Impl::MarkAllMoved() {
  for (auto& e : colliders)
    if (e->object) MarkMoved(*e);
  for (auto& b : bodies)
    if (b->body) MarkMoved(*b);
}

void PhysicsWorld::Impl::ForgetMoved(ColliderEntry& e) {
  if (e.moved) std::erase(movedColliders, &e);
  e.moved = false;
}

void PhysicsWorld::Impl::ForgetMoved(BodyEntry& b) {
  if (b.moved) std::erase(movedBodies, &b);
  b.moved = false;
}

// ---- the pass ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::ClearPairsOf(ColliderEntry& e) {
  for (ColliderEntry* partner : e.partners) {
    const PairKey key = PairKeyOf(e, *partner);
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;
    it->second.seen = 0;
    changedPairs.push_back(key);
  }
}

void PhysicsWorld::Impl::SeePair(ColliderEntry& trigger, ColliderEntry& other) {
  if (!TriggerPairAllowed(trigger, other)) return;
  const PairKey key = PairKeyOf(trigger, other);
  auto [it, added] = pairs.try_emplace(key);
  if (added) {
    it->second = MakeRecord(trigger, other);
    trigger.partners.push_back(&other);
    other.partners.push_back(&trigger);
  }
  it->second.seen |= trigger.collider->instanceId() == key.first ? 1 : 2;
  changedPairs.push_back(key);
}

bool PhysicsWorld::Impl::SeeConvexTouching(ColliderEntry& trigger, btCollisionObject& other) {
  const btCollisionShape* triggerShape = trigger.object->getCollisionShape();
  if (!triggerShape->isConvex()) return false;
  const auto& convex = *static_cast<const btConvexShape*>(triggerShape);
  const btTransform& pose = trigger.object->getWorldTransform();
  const ObjectInfo info = InfoOf(&other);
  const btCollisionShape* otherShape = other.getCollisionShape();
  if (info.collider) {
    // Wholly inside a box volume (a customer in the store): no closer look needed.
    if (triggerShape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btVector3 lo, hi;
      otherShape->getAabb(other.getWorldTransform(), lo, hi);
      if (BoundsInsideBox(static_cast<const btBoxShape&>(*triggerShape), pose, lo, hi)) {
        SeePair(trigger, *info.collider);
        return true;
      }
    }
    if (!otherShape->isConvex()) return false;
    const Touch touch =
        ConvexTouch(convex, pose, *static_cast<const btConvexShape*>(otherShape), other.getWorldTransform());
    if (touch == Touch::Yes) SeePair(trigger, *info.collider);
    return touch != Touch::Unsure;
  }
  // A body: each part of its compound on its own, in the compound's order of parts.
  if (!info.body || otherShape != info.body->compound.get()) return false;
  const btCompoundShape& compound = *info.body->compound;
  const auto& parts = info.body->parts;
  if (compound.getNumChildShapes() != static_cast<int>(parts.size())) return false;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound.getChildShape(i);
    if (!child->isConvex()) return false;
    const btTransform childPose = other.getWorldTransform() * compound.getChildTransform(i);
    const Touch touch = ConvexTouch(convex, pose, *static_cast<const btConvexShape*>(child), childPose);
    // Parts already seen are seen again by the full test: a pair is only marked, never counted.
    if (touch == Touch::Unsure) return false;
    if (touch == Touch::Yes) SeePair(trigger, *parts[static_cast<size_t>(i)]);
  }
  return true;
}

void PhysicsWorld::Impl::SeeTouching(ColliderEntry& trigger, btCollisionObject& other) {
  ++narrowTests;
  if (SeeConvexTouching(trigger, other)) return;
  // Triangle meshes, and what GJK could not settle, take Bullet's own contact test.
  touching.clear();
  Touching test;
  test.self = trigger.object.get();
  test.found = &touching;
  world.contactPairTest(trigger.object.get(), &other, test);
  for (ColliderEntry* e : touching) SeePair(trigger, *e);
}

void PhysicsWorld::Impl::UpdateTriggers() {
  narrowTests = 0;
  // Layers are read live: a node that changed layer may meet or leave anything.
  if (SceneNode::layerEpoch() != seenLayerEpoch) {
    seenLayerEpoch = SceneNode::layerEpoch();
    MarkAllMoved();
  }
  if (movedColliders.empty() && movedBodies.empty()) return;
  changedPairs.clear();
  // Every pair of what moved is found again from nothing.
  for (ColliderEntry* e : movedColliders) ClearPairsOf(*e);
  for (BodyEntry* b : movedBodies)
    for (ColliderEntry* part : b->parts) ClearPairsOf(*part);
  auto collectCandidates = [this](const btCollisionObject& o) {
    candidates.clear();
    Candidates near;
    near.self = &o;
    near.found = &candidates;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, near);
  };
  // A trigger that moved tests everything its bounds meet...
  for (ColliderEntry* e : movedColliders) {
    if (e->kind != EntryKind::Trigger || !e->inWorld) continue;
    collectCandidates(*e->object);
    for (btCollisionObject* o : candidates) SeeTouching(*e, *o);
  }
  // ...and whatever else moved is tested by the standing triggers its bounds meet.
  auto meetStandingTriggers = [&](btCollisionObject& o) {
    collectCandidates(o);
    for (btCollisionObject* c : candidates)
      if (ColliderEntry* t = InfoOf(c).collider; t && t->kind == EntryKind::Trigger && !t->moved) SeeTouching(*t, o);
  };
  for (ColliderEntry* e : movedColliders)
    if (e->inWorld) meetStandingTriggers(*e->object);
  for (BodyEntry* b : movedBodies)
    if (b->inWorld) meetStandingTriggers(*b->body);
  for (ColliderEntry* e : movedColliders) e->moved = false;
  for (BodyEntry* b : movedBodies) b->moved = false;
  movedColliders.clear();
  movedBodies.clear();
  SettlePairs();
}

void PhysicsWorld::Impl::SettlePairs() {
  std::sort(changedPairs.begin(), changedPairs.end());
  changedPairs.erase(std::unique(changedPairs.begin(), changedPairs.end()), changedPairs.end());
  exits.clear();
  enters.clear();
  for (const PairKey& key : changedPairs) {
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;
    PairRecord& r = it->second;
    if (r.seen == 0) {
      if (r.entered) exits.push_back(r);
      std::erase(r.entryA->partners, r.entryB);
      std::erase(r.entryB->partners, r.entryA);
      pairs.erase(it);
    } else if (!r.entered) {
      enters.push_back(key);
    }
  }
  for (const PairRecord& r : exits) Deliver(r, false);
  for (const PairKey& key : enters) {
    // A listener may have removed either collider meanwhile; its pair is gone then.
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;
    it->second.entered = true;
    const PairRecord record = it->second;
    Deliver(record, true);
  }
}

// ---- delivery ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::Deliver(const PairRecord& r, bool enter) {
  if (!r.a || !r.b) return;
  Notify(r.a, r.bodyA, r.b, enter);
  Notify(r.b, r.bodyB, r.a, enter);
}

void PhysicsWorld::Impl::Notify(const Ref<Collider>& self, const Ref<SceneNode>& bodyNode, const Ref<Collider>& other,
                                bool enter) {
  Collider* s = self.get();
  if (!s) return;
  SceneNode* body = bodyNode.get();
  if (body == &s->node()) body = nullptr;
  // The receivers of two nodes fit on the stack, so a trigger call costs no allocation.
  constexpr size_t kInline = 32;
  const size_t n = s->node().componentCount() + (body ? body->componentCount() : 0);
  std::array<Ref<Component>, kInline> inlineTargets;
  std::vector<Ref<Component>> moreTargets;
  if (n > kInline) moreTargets.resize(n);
  Ref<Component>* targets = n > kInline ? moreTargets.data() : inlineTargets.data();
  size_t count = 0;
  for (SceneNode* node : {&s->node(), body})
    if (node)
      for (size_t i = 0; i < node->componentCount(); ++i) targets[count++] = Ref<Component>(node->component(i));
  for (size_t i = 0; i < count; ++i) {
    Component* c = targets[i].get();
    Collider* o = other.get();
    if (!o) return;
    // A scene being unloaded hears nothing more: its objects go away together.
    if (!c || !c->isActiveAndEnabled() || c->node().scene().unloading()) continue;
    if (enter)
      c->OnTriggerEnter(*o);
    else
      c->OnTriggerExit(*o);
  }
}

void PhysicsWorld::Impl::DropPairsOf(ColliderEntry& e) {
  // Exits in the order of the pairs' keys, as a pass delivers them.
  std::sort(e.partners.begin(), e.partners.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->instanceId() < y->collider->instanceId();
  });
  for (ColliderEntry* partner : e.partners) {
    auto it = pairs.find(PairKeyOf(e, *partner));
    if (it == pairs.end()) continue;
    if (it->second.entered) pendingExits.push_back(it->second);
    std::erase(partner->partners, &e);
    pairs.erase(it);
  }
  e.partners.clear();
}

void PhysicsWorld::Impl::DeliverPendingExits() {
  // Listeners may take more colliders away; their exits follow in later rounds.
  for (int round = 0; round < 16 && !pendingExits.empty(); ++round) {
    std::vector<PairRecord> batch = std::move(pendingExits);
    pendingExits.clear();
    for (const PairRecord& r : batch) Deliver(r, false);
  }
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
  // Its memory goes at once: exits that name it are delivered now, not at the next step.
  Impl& m = *impl_;
  std::vector<Impl::PairRecord> now;
  std::erase_if(m.pendingExits, [&](const Impl::PairRecord& r) {
    const bool mine = r.a.get() == &collider || r.b.get() == &collider;
    if (mine) now.push_back(r);
    return mine;
  });
  for (const auto& r : now) m.Deliver(r, false);
}

size_t PhysicsWorld::triggerPairCount() const {
  return impl_->pairs.size();
}

size_t PhysicsWorld::triggerTestsLastStep() const {
  return impl_->narrowTests;
}

}  // namespace engine
