// Trigger pairs: which colliders overlap each trigger after a step, and their enter and exit
// events.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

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
  return r;
}

bool PhysicsWorld::Impl::TriggerPairAllowed(const ColliderEntry& trigger, const ColliderEntry& other) const {
  if (&trigger == &other || &trigger.collider->node() == &other.collider->node()) return false;
  if (trigger.attached && trigger.attached == other.attached) return false;
  // Two volumes only meet when one of them is carried by a body.
  if (other.kind == EntryKind::Trigger && !trigger.attached && !other.attached) return false;
  return !Ignored(LayerOf(trigger), LayerOf(other));
}

void PhysicsWorld::Impl::UpdateTriggers() {
  struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<ColliderEntry*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > kTouchDistance) return 0;
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
      if (ColliderEntry* e = ResolveWrapper(other)) found.push_back(e);
      return 0;
    }
  };
  // The objects whose bounds meet a trigger's, as Bullet's own contact test finds them.
  struct Candidates : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o != self) found.push_back(o);
      return true;
    }
  };
  auto idOf = [](const btCollisionObject* o) -> uint64_t {
    const ObjectInfo info = InfoOf(o);
    if (info.collider) return info.collider->collider->instanceId();
    if (info.body) return info.body->rb->instanceId();
    return 0;
  };
  auto revisionOf = [](const btCollisionShape* shape) {
    return shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : -1;
  };
  ++triggerStep;
  std::map<PairKey, std::pair<ColliderEntry*, ColliderEntry*>> now;
  for (auto& e : colliders) {
    if (e->kind != EntryKind::Trigger || !e->inWorld) continue;
    btCollisionObject* self = e->object.get();
    Candidates candidates;
    candidates.self = self;
    btVector3 lo, hi;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, candidates);
    std::vector<ColliderEntry*> touching;
    for (btCollisionObject* o : candidates.found) {
      const uint64_t otherId = idOf(o);
      OverlapMemo& memo = overlapMemos[PairKey(e->collider->instanceId(), otherId)];
      const bool still = otherId != 0 && memo.step != 0 && memo.objectA == self && memo.objectB == o &&
                         memo.shapeA == self->getCollisionShape() && memo.shapeB == o->getCollisionShape() &&
                         memo.revisionB == revisionOf(o->getCollisionShape()) &&
                         memo.poseA == self->getWorldTransform() && memo.poseB == o->getWorldTransform();
      memo.step = triggerStep;
      if (!still) {
        Overlaps overlaps;
        overlaps.self = self;
        world.contactPairTest(self, o, overlaps);
        memo.objectA = self;
        memo.objectB = o;
        memo.shapeA = self->getCollisionShape();
        memo.shapeB = o->getCollisionShape();
        memo.revisionB = revisionOf(o->getCollisionShape());
        memo.poseA = self->getWorldTransform();
        memo.poseB = o->getWorldTransform();
        memo.found.clear();
        for (ColliderEntry* hit : overlaps.found) memo.found.emplace_back(hit->collider);
      }
      for (const Ref<Collider>& r : memo.found)
        if (Collider* c = r.get(); c && c->entry_) touching.push_back(c->entry_);
    }
    for (ColliderEntry* other : touching) {
      if (!TriggerPairAllowed(*e, *other)) continue;
      const uint64_t x = e->collider->instanceId(), y = other->collider->instanceId();
      now.emplace(PairKey(std::min(x, y), std::max(x, y)), std::make_pair(e.get(), other));
    }
  }
  std::erase_if(overlapMemos, [this](const auto& m) { return m.second.step != triggerStep; });
  std::vector<PairRecord> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.entered) exits.push_back(it->second);
    it = pairs.erase(it);
  }
  std::vector<PairKey> enters;
  for (auto& [key, entries] : now)
    if (!pairs.count(key)) {
      pairs.emplace(key, MakeRecord(*entries.first, *entries.second));
      enters.push_back(key);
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

void PhysicsWorld::Impl::Deliver(const PairRecord& r, bool enter) {
  if (!r.a || !r.b) return;
  Notify(r.a, r.bodyA, r.b, enter);
  Notify(r.b, r.bodyB, r.a, enter);
}

void PhysicsWorld::Impl::Notify(const Ref<Collider>& self, const Ref<SceneNode>& bodyNode, const Ref<Collider>& other,
                                bool enter) {
  Collider* s = self.get();
  if (!s) return;
  std::vector<Ref<Component>> targets;
  auto collect = [&targets](SceneNode& node) {
    for (size_t i = 0; i < node.componentCount(); ++i) targets.emplace_back(node.component(i));
  };
  collect(s->node());
  if (SceneNode* b = bodyNode.get(); b && b != &s->node()) collect(*b);
  for (auto& t : targets) {
    Component* c = t.get();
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

void PhysicsWorld::Impl::DropPairsOf(const Collider& c) {
  const uint64_t id = c.instanceId();
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.first != id && it->first.second != id) {
      ++it;
      continue;
    }
    if (it->second.entered) pendingExits.push_back(it->second);
    it = pairs.erase(it);
  }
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

}  // namespace engine
