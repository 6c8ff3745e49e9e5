// Which collider is a static object, a trigger or a part of a rigid body, and keeping Bullet's
// objects where their nodes are.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"

namespace engine {

namespace {

// Bullet damps by (1 - d)^dt; a drag of k per second slows by 1 - k * dt per step.
float BulletDamping(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0;
  // For a drag of 2 and a step of 0.02, keep is 0.96 and the result is 1 - 0.96^50, about 0.87;
  // Bullet's (1 - 0.87)^0.02 gives 0.96 back. Once drag * step reaches 1, keep is 0 and the body
  // loses all its speed in one step.
  const float keep = std::max(0.0f, 1.0f - drag * step);
  return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

}  // namespace

// ---- registration --------------------------------------------------------------------------

ColliderEntry& PhysicsWorld::Impl::Add(Collider& c) {
  // Only records the collider; its Bullet object or its place in a body is made by the next Sync.
  // Entries are held by unique_ptr because Bullet user pointers, part lists and entry_ keep their
  // addresses while the vector grows.
  auto entry = std::make_unique<ColliderEntry>();
  entry->owner = this;
  entry->collider = &c;
  entry->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
  ColliderEntry& e = *entry;
  colliders.push_back(std::move(entry));
  dirty = true;
  return e;
}

void PhysicsWorld::Impl::Remove(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  // Pairs are dropped while the entry is still whole. ForgetMoved has to come after Detach, since
  // Detach marks the entry as moved and would leave a pointer to freed memory in that list.
  DropPairsOf(*e);
  Detach(*e);
  ForgetMoved(*e);
  c.entry_ = nullptr;
  auto it = std::find_if(colliders.begin(), colliders.end(), [e](const auto& p) { return p.get() == e; });
  if (it != colliders.end()) colliders.erase(it);
  dirty = true;
}

BodyEntry& PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  auto entry = std::make_unique<BodyEntry>();
  entry->owner = this;
  entry->rb = &rb;
  BodyEntry& b = *entry;
  bodies.push_back(std::move(entry));
  // Set before the colliders below are queued, because FindBody passes over bodies without an
  // entry. The Bullet body itself is made by CreateBody in the next Sync.
  rb.entry_ = &b;
  QueueResolveBelow(rb.node());
  dirty = true;
  return b;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  // A body taken out of the world (deactivated, pooled) comes back at rest.
  rb.velocity_ = Vec3(0);
  rb.angularVelocity_ = Vec3(0);
  if (b->body) {
    if (b->inWorld) {
      // Neighbours are woken while the body still has its broadphase bounds; after the removal
      // there would be nothing to search around.
      WakeAround(*b->body);
      world.removeRigidBody(b->body.get());
    }
    b->inWorld = false;
  }
  // Parts fall back to plain colliders until they are resolved again; their shapes go once the
  // compound that points at them is gone.
  std::vector<ColliderEntry*> parts = std::move(b->parts);
  // The body goes before the compound it uses, and the parts' shapes are released last, in the
  // loop below.
  b->body.reset();
  b->compound.reset();
  for (ColliderEntry* p : parts) {
    p->kind = EntryKind::Static;
    p->body = nullptr;
    p->attached = nullptr;
    p->built = {};
    QueueResolve(*p);
    MarkMoved(*p);
  }
  // Triggers that ride on this body are attached to it but are not in its parts, so they have to
  // be found separately.
  for (auto& e : colliders)
    if (e->attached == &rb) {
      e->attached = nullptr;
      QueueResolve(*e);
    }
  // Comes before the entry is erased, so the list of moved objects keeps no pointer to it.
  ForgetMoved(*b);
  rb.entry_ = nullptr;
  auto it = std::find_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; });
  if (it != bodies.end()) bodies.erase(it);
  dirty = true;
}

// Colliders without an entry in this world are passed over.
void PhysicsWorld::Impl::QueueResolveBelow(SceneNode& node) {
  for (Collider* c : node.GetComponentsInChildren<Collider>(true))
    if (c->entry_ && c->entry_->owner == this) QueueResolve(*c->entry_);
}

// The search starts at the collider's own node and goes up, so the nearest registered body wins. A
// Rigidbody without an entry in this world does not end the search; one further up can still claim
// the collider.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const SceneNode* n = &c.node(); n; n = n->parent())
    for (size_t i = 0; i < n->componentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(n->component(i)); rb && rb->entry_ && rb->entry_->owner == this)
        return rb;
  return nullptr;
}

// Takes the collider out of whatever holds it, a body's compound or its own Bullet object, and
// leaves it as an unplaced static entry that Resolve can assign again. The pairs it is in are left
// alone.
void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  MarkMoved(e);
  if (e.kind == EntryKind::Part && e.body) {
    BodyEntry& b = *e.body;
    std::erase(b.parts, &e);
    e.body = nullptr;
    // The compound points at this part's shape: rebuild it before the shape goes.
    if (b.body) RebuildBody(b);
  } else if (e.object) {
    if (e.inWorld) {
      // Has to run before the removal, which takes away the bounds it searches with.
      WakeAround(*e.object);
      world.removeCollisionObject(e.object.get());
    }
    e.inWorld = false;
    e.object.reset();
  }
  // The shape is released last, when neither a compound nor an object uses it.
  e.built = {};
  e.kind = EntryKind::Static;
  e.attached = nullptr;
}

// Decides what the collider is and, if that changed, moves it there. A trigger below a body stays
// an object of its own: attached names the body, but body stays null, as that is set for parts
// only.
void PhysicsWorld::Impl::Resolve(ColliderEntry& e) {
  e.needsResolve = false;
  EntryKind kind = EntryKind::Static;
  Rigidbody* rb = nullptr;
  if (e.isController) {
    kind = EntryKind::Controller;
  } else {
    rb = FindBody(*e.collider);
    kind = e.collider->isTrigger() ? EntryKind::Trigger : rb ? EntryKind::Part : EntryKind::Static;
  }
  BodyEntry* body = kind == EntryKind::Part ? rb->entry_ : nullptr;
  // A part counts as placed through its body, the other kinds through their own object. If nothing
  // differs, returning here spares a needless removal and rebuild.
  const bool placed = kind == EntryKind::Part ? e.body != nullptr : e.object != nullptr;
  if (placed && kind == e.kind && rb == e.attached && body == e.body) return;
  // Overlaps stay: a collider that changes bodies is still where it was.
  Detach(e);
  e.kind = kind;
  e.attached = rb;
  e.body = body;
  // Forces the same Sync pass to build the object, even though the node has not moved.
  e.nodeVersion = 0;
  if (body) {
    body->parts.push_back(&e);
    body->rebuild = true;
  }
}

// ---- keeping Bullet in line with the nodes ---------------------------------------------------

void PhysicsWorld::Impl::Sync() {
  // With no flag raised and no node moved since the last pass, a call costs only this comparison,
  // so queries can sync each time.
  const uint64_t epoch = SceneNode::transformEpoch();
  if (!dirty && epoch == syncedEpoch) return;
  // Whatever flags a collider or body for resolving or building also marks the world dirty.
  if (dirty) {
    // Cleared before the loops, so a flag raised during the pass survives and brings on the next
    // one.
    dirty = false;
    for (auto& e : colliders)
      if (e->needsResolve) Resolve(*e);
    for (auto& b : bodies)
      if (!b->body) CreateBody(*b);
  }
  // A collider moved under (or out from under) a rigid body changes its kind; without a new
  // parent anywhere no collider did.
  reparented = SceneNode::hierarchyEpoch() != syncedHierarchyEpoch;
  syncedHierarchyEpoch = SceneNode::hierarchyEpoch();
  for (auto& owned : colliders) {
    ColliderEntry& e = *owned;
    // Most colliders stand still: one look at their node's version passes them by.
    if (e.collider->node().transformVersion() == e.nodeVersion && (e.object || e.kind == EntryKind::Part)) continue;
    if (e.kind == EntryKind::Part)
      SyncPart(e);
    else
      SyncCollider(e);
  }
  // Bodies come after the colliders because SyncPart may have flagged them for a rebuild.
  for (auto& b : bodies) SyncBody(*b);
  // A tree grown one insertion at a time (a scene load) makes every ray slow: rebuild it.
  if (addedSinceOptimise > std::max<int>(64, static_cast<int>(colliders.size() / 8))) {
    broadphase.optimize();
    addedSinceOptimise = 0;
  }
  syncedEpoch = SceneNode::transformEpoch();
}

void PhysicsWorld::Impl::QueueResolve(ColliderEntry& e) {
  // Picked up by the next pass, also when it was flagged while syncing.
  e.needsResolve = true;
  dirty = true;
}

btTransform PhysicsWorld::Impl::ObjectPose(const ColliderEntry& e, const Vec3& pos, const Quat& rot) const {
  // A character's capsule stays upright whatever its node's rotation.
  if (e.kind == EntryKind::Controller)
    return btTransform(btQuaternion::getIdentity(), ToBt(pos) + e.built.offset.getOrigin());
  // For the other kinds the offset lies in the node's space and turns with it.
  return MakePose(pos, rot) * e.built.offset;
}

void PhysicsWorld::Impl::PlaceObject(ColliderEntry& e, const btTransform& pose) {
  e.object->setWorldTransform(pose);
  // With both poses equal, Bullet reads no velocity out of the jump.
  e.object->setInterpolationWorldTransform(pose);
  // An object outside the world has no bounds to update yet; addCollisionObject works them out.
  if (e.inWorld) world.updateSingleAabb(e.object.get());
  MarkMoved(e);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
  SceneNode& node = e.collider->node();
  const uint64_t version = node.transformVersion();
  if (version == e.nodeVersion && e.object) return;
  // Looking for the body walks up the tree, so it is done only after some node got a new parent.
  // nodeVersion is left alone here, so the collider still counts as changed when the next pass
  // resolves it.
  if (version != e.nodeVersion && reparented && e.kind != EntryKind::Controller &&
      FindBody(*e.collider) != e.attached) {
    QueueResolve(e);
    return;
  }
  const Vec3 pos = node.position();
  const Quat rot = node.rotation();
  const Vec3 scale = node.lossyScale();
  if (!Finite(pos) || !Finite(rot) || !Finite(scale)) {
    if (!e.badPoseLogged)
      LogError("physics: {} has a non-finite position, rotation or scale; its collider stays where it was",
               node.path());
    e.badPoseLogged = true;
    // Remembering the version keeps a collider that is already placed from being checked again
    // until its node changes. A good pose clears badPoseLogged, so a later bad one is reported
    // anew.
    e.nodeVersion = version;
    return;
  }
  e.badPoseLogged = false;
  const ColliderShape shape = e.collider->shape();
  const ShapeKey key = KeyOf(shape, scale, false);
  // Worked out before nodeVersion is overwritten on the next line.
  const bool moved = e.object && version != e.nodeVersion;
  e.nodeVersion = version;
  if (!e.object || !(key == e.key)) {
    // The object leaves the world before its shape is replaced, since assigning e.built frees the
    // shape it still points at. Bodies at the old place are woken while its bounds are still
    // known.
    if (e.object && e.inWorld) {
      WakeAround(*e.object);
      world.removeCollisionObject(e.object.get());
      e.inWorld = false;
    }
    e.built = BuildShape(shape, scale, false);
    e.key = key;
    e.built.shape->setUserPointer(&e);
    e.built.shape->setUserIndex(kColliderTag);
    if (!e.object) e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.object;
    o.setCollisionShape(e.built.shape.get());
    o.setUserPointer(&e);
    o.setUserIndex(kColliderTag);
    o.setFriction(kFriction);
    switch (e.kind) {
      // Triggers are found by overlap tests and never push; the sleeping state keeps Bullet from
      // treating them as active.
      case EntryKind::Trigger:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(ISLAND_SLEEPING);
        break;
      // Kinematic and never deactivated, so the capsule can act on dynamic bodies without being
      // pushed by them.
      case EntryKind::Controller:
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        break;
      default:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
        break;
    }
    // The pose is set before the object is added, so Bullet enters it in the tree at the right
    // place. The wake-up below has to wait until it is added, as it needs the new bounds.
    PlaceObject(e, ObjectPose(e, pos, rot));
    world.addCollisionObject(&o);
    e.inWorld = true;
    ++addedSinceOptimise;
    WakeAround(o);
    return;
  }
  if (!moved) return;
  if (e.kind != EntryKind::Static || !e.inWorld) {
    PlaceObject(e, ObjectPose(e, pos, rot));
    return;
  }
  // Bodies resting on something moved by hand must notice it is gone, and bodies it moved into
  // must wake. A short move (most are a frame's walk) takes one look over both places.
  const btBroadphaseProxy& proxy = *e.object->getBroadphaseHandle();
  // These are copies, because PlaceObject overwrites the bounds in the proxy.
  const btVector3 wasLo = proxy.m_aabbMin, wasHi = proxy.m_aabbMax;
  PlaceObject(e, ObjectPose(e, pos, rot));
  // A box 1 wide that moves by 0.1 gets one search 1.1 wide. Moved by 10, it gets two separate
  // searches, so bodies in between sleep on.
  if (TestAabbAgainstAabb2(wasLo, wasHi, proxy.m_aabbMin, proxy.m_aabbMax)) {
    btVector3 lo = wasLo, hi = wasHi;
    lo.setMin(proxy.m_aabbMin);
    hi.setMax(proxy.m_aabbMax);
    WakeAround(lo, hi);
  } else {
    WakeAround(wasLo, wasHi);
    WakeAround(*e.object);
  }
}

void PhysicsWorld::Impl::SyncPart(ColliderEntry& e) {
  SceneNode& node = e.collider->node();
  const uint64_t version = node.transformVersion();
  if (version == e.nodeVersion) return;
  e.nodeVersion = version;
  // A part that now belongs to another body is left to Resolve; comparing it with the old body's
  // pose would mean nothing.
  if (reparented && FindBody(*e.collider) != e.attached) {
    QueueResolve(e);
    return;
  }
  BodyEntry& b = *e.body;
  // RebuildBody reads every part's pose and shape afresh, so there is nothing left to compare.
  if (b.rebuild) return;
  const Vec3 scale = node.lossyScale();
  if (!(KeyOf(e.collider->shape(), scale, true) == e.key)) {
    b.rebuild = true;
    return;
  }
  SceneNode& bodyNode = b.rb->node();
  // The pose is taken relative to the body. When the body moves and carries the part along, the
  // node's version changes but this pose does not, and no rebuild is needed.
  const btTransform local = MakePose(bodyNode.position(), bodyNode.rotation()).inverse() *
                            MakePose(node.position(), node.rotation()) * e.built.offset;
  if (!Finite(local)) return;
  const btVector3 dp = local.getOrigin() - e.partLocal.getOrigin();
  const btQuaternion dq = local.getRotation() - e.partLocal.getRotation();
  // The limits are squared lengths: 1e-10 stands for a shift of 0.00001, which lets rounding pass,
  // while a shift of 0.001 gives 1e-6 and rebuilds the body.
  if (dp.length2() > 1e-10f || dq.length2() > 1e-10f) b.rebuild = true;
}

// Makes a body with an empty compound and a placeholder mass and does not add it to the world. The
// rebuild flag set at the end has SyncBody fill in the shapes and properties and add it. There is
// no motion state, which is why poses are read from and written to the body directly.
void PhysicsWorld::Impl::CreateBody(BodyEntry& b) {
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_friction = kFriction;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  SceneNode& node = b.rb->node();
  const Vec3 pos = node.position();
  const Quat rot = node.rotation();
  // A bad node pose must not reach Bullet, so the body starts at the origin instead.
  const btTransform pose = Finite(pos) && Finite(rot) ? MakePose(pos, rot) : btTransform::getIdentity();
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(ToBt(b.rb->velocity_));
  b.body->setAngularVelocity(ToBt(b.rb->angularVelocity_));
  b.nodeVersion = node.transformVersion();
  b.rebuild = true;
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  if (b.inWorld) {
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  SceneNode& bodyNode = b.rb->node();
  const btTransform inverse = MakePose(bodyNode.position(), bodyNode.rotation()).inverse();
  // A fixed child order keeps the compound the same whatever order the parts were attached in.
  std::sort(b.parts.begin(), b.parts.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->instanceId() < y->collider->instanceId();
  });
  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderEntry* p : b.parts) {
    SceneNode& node = p->collider->node();
    const Vec3 scale = node.lossyScale();
    const ColliderShape shape = p->collider->shape();
    BuiltShape built = BuildShape(shape, scale, true);
    built.shape->setUserPointer(p);
    built.shape->setUserIndex(kColliderTag);
    // With the body at (5, 0, 0) and the part's node at (6, 0, 0), both unrotated and without an
    // offset, the child sits at (1, 0, 0).
    btTransform local = inverse * MakePose(node.position(), node.rotation()) * built.offset;
    if (!Finite(local)) local = built.offset;
    compound->addChildShape(local, built.shape.get());
    p->partLocal = local;
    p->key = KeyOf(shape, scale, true);
    p->nodeVersion = node.transformVersion();
    // The old shape may still be in the old compound; both go together below.
    std::swap(p->built, built);
    built = {};
  }
  // The body is pointed at the new compound before the next line frees the old one.
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.rebuild = false;
  // Needs the new compound in place for inertia and bounds, and has to come before addRigidBody,
  // which chooses the collision group from the body's flags.
  ApplyBodyProperties(b);
  world.addRigidBody(b.body.get());
  b.inWorld = true;
  MarkMoved(b);
}

void PhysicsWorld::Impl::ApplyBodyProperties(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // Both bits are cleared first, so a body that stops being kinematic becomes dynamic again.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic()) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    // Bullet takes a mass of 0 as immovable, so 0 or less becomes 0.0001; a non-finite mass
    // becomes 1.
    const float mass = std::isfinite(rb.mass()) ? std::max(rb.mass(), 1e-4f) : 1.0f;
    btVector3 inertia(mass, mass, mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // Bullet's ordinary state changes cannot leave DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced out of it or it would never sleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  if (rb.useGravity() && !rb.isKinematic()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force, so this has to follow setMassProps. The flag matters as
    // well: without it addRigidBody would give the world's gravity to a body that should have
    // none.
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setDamping(BulletDamping(rb.drag(), lastStep), BulletDamping(rb.angularDrag(), lastStep));
  const int c = rb.constraints();
  // A frozen axis gets the factor 0, so forces and impulses do not move the body along it.
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  // A body counts as resting when both its linear and its angular speed are below 0.1.
  body.setSleepingThresholds(0.1f, 0.1f);
  body.setFriction(kFriction);
  // Small fast boxes (a thrown carton) must not pass through thin shelves.
  if (b.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // A carton of 0.4 x 0.3 x 0.2 has a smallest half extent of 0.1. Once it moves more than that
    // in one step, Bullet sweeps a sphere of radius 0.08 along its path. Very flat bodies use
    // kMinExtent instead.
    const float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), kMinExtent);
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  if (b.rebuild) RebuildBody(b);
  SceneNode& node = b.rb->node();
  const uint64_t version = node.transformVersion();
  // Bodies moved by the simulation end here too, since WriteBack stored the version its own write
  // produced.
  if (version == b.nodeVersion) {
    b.moveRequested = false;
    return;
  }
  b.nodeVersion = version;
  const Vec3 pos = node.position();
  const Quat rot = node.rotation();
  if (!Finite(pos) || !Finite(rot)) {
    if (!b.badPoseLogged)
      LogError("physics: {} has a non-finite position or rotation; its rigid body stays where it was", node.path());
    b.badPoseLogged = true;
    b.moveRequested = false;
    return;
  }
  b.badPoseLogged = false;
  const btTransform pose = MakePose(pos, rot);
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  // A kinematic body sent by MovePosition keeps its old interpolation pose, so the step gives
  // it the velocity to push what is in the way; a node moved by hand just teleports.
  if (!(b.moveRequested && b.rb->isKinematic())) body.setInterpolationWorldTransform(pose);
  b.moveRequested = false;
  // A dynamic body moved by hand keeps its velocity and is woken, as whatever held it up may not
  // be at the new place.
  if (!b.rb->isKinematic()) body.activate(true);
  if (b.inWorld) world.updateSingleAabb(&body);
  MarkMoved(b);
}

void PhysicsWorld::Impl::WakeAround(const btVector3& lo, const btVector3& hi) {
  // The margin reaches bodies that rest against the box without their bounds overlapping it: a gap
  // of 0.03 still wakes them. Only bounds are compared, so a near body that does not touch may
  // wake as well.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  // A short list of bodies is quicker to walk than the tree of every collider.
  if (bodies.size() <= 128) {
    for (auto& b : bodies) {
      btRigidBody* body = b->body.get();
      if (!b->inWorld || body->isStaticOrKinematicObject()) continue;
      const btBroadphaseProxy& proxy = *body->getBroadphaseHandle();
      if (TestAabbAgainstAabb2(lo - pad, hi + pad, proxy.m_aabbMin, proxy.m_aabbMax)) body->activate(true);
    }
    return;
  }
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // The tree also holds static colliders, triggers and controllers, which are passed over;
      // returning true carries the search on.
      if (InfoOf(o).body && !o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  // An object that is not in the world has no proxy, and so no bounds to search around.
  if (!o.getBroadphaseHandle()) return;
  WakeAround(o.getBroadphaseHandle()->m_aabbMin, o.getBroadphaseHandle()->m_aabbMax);
}

}  // namespace engine
