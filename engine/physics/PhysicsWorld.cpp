// The physics world: Bullet set up, settings, the step, and the components' calls.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Layers.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet now refreshes the bounds of active objects only, so whoever moves a sleeping or static
  // object has to call updateSingleAabb itself.
  world.setForceUpdateAllAabbs(false);
  // With no slop the solver pushes a resting box out until it touches exactly; its shape's
  // bounds then round clear of the floor's, Bullet drops the contact, and the box falls a step
  // and never sleeps. Resting a millimetre deep keeps the contact.
  world.getSolverInfo().m_linearSlop = kRestingDepth;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&Impl::NearCallback);
}

// Objects leave Bullet's world before the entries that own them are freed. Clearing entry_ and
// world_ matters for components that outlive the world: RemoveCollider and RemoveBody then find no
// entry and return.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->rb->entry_ = nullptr;
    b->rb->world_ = nullptr;
  }
  for (auto& e : colliders) {
    if (e->inWorld) world.removeCollisionObject(e->object.get());
    e->collider->entry_ = nullptr;
    e->collider->world_ = nullptr;
  }
}

// A contact needs at least one dynamic body: kinematic against static gives false, while a dynamic
// body against a plain collider gives true. Triggers make no contacts at all, and neither do two
// objects of the same body.
bool PhysicsWorld::Impl::ContactAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
  if ((ia.collider && ia.collider->kind == EntryKind::Trigger) ||
      (ib.collider && ib.collider->kind == EntryKind::Trigger))
    return false;
  const bool dynamicA = ia.body && !ia.body->rb->isKinematic();
  const bool dynamicB = ib.body && !ib.body->rb->isKinematic();
  if (ia.body && ia.body == ib.body) return false;
  return dynamicA || dynamicB;
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
  // Layers are read live, so a node changing layer or a changed ignore list applies at once;
  // contacts of a pair that stopped colliding are dropped rather than left to hold things up.
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
  const Impl* owner = ia.collider ? ia.collider->owner : ia.body ? ia.body->owner : nullptr;
  // A collider's own layer comes first; the body's node decides only when the object is known just
  // as a body.
  auto layerOf = [](const ObjectInfo& i) {
    return i.collider ? LayerOf(*i.collider) : i.body ? i.body->rb->node().layer() : 0;
  };
  if (owner && owner->Ignored(layerOf(ia), layerOf(ib))) {
    // The algorithm is null until the pair has been through the narrow phase once, and then there
    // are no contacts to clear.
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyMoves() {
  // A request for only a position or only a rotation takes the other half from the node as it is
  // now. The pose goes to the node, not to Bullet; the Sync that follows carries it over, and
  // moveRequested tells SyncBody that this was a requested move and not a teleport.
  for (auto& b : bodies) {
    Rigidbody& rb = *b->rb;
    if (!rb.hasMovePosition_ && !rb.hasMoveRotation_) continue;
    SceneNode& node = rb.node();
    const Vec3 pos = rb.hasMovePosition_ ? rb.movePosition_ : node.position();
    const Quat rot = rb.hasMoveRotation_ ? rb.moveRotation_ : node.rotation();
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    node.SetPositionAndRotation(pos, rot);
    b->moveRequested = true;
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& b : bodies) {
    if (!b->inWorld || b->rb->isKinematic() || !b->body->isActive()) continue;
    btRigidBody& body = *b->body;
    SceneNode& node = b->rb->node();
    const btTransform& pose = body.getWorldTransform();
    if (!Finite(pose)) {
      LogError("physics: the simulation lost {}; it is put back at its node", node.path());
      b->nodeVersion = 0;
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    node.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Taking the version after the write keeps the next Sync from mistaking the simulation's own
    // result for a move by hand, which would place and wake the body again.
    b->nodeVersion = node.transformVersion();
    MarkMoved(*b);
  }
}

bool PhysicsWorld::Impl::Inert() const {
  // Bullet's step walks every object, standing ones included; with every body asleep and
  // nothing moved by hand since the last step it would change nothing.
  for (const auto& b : bodies) {
    if (!b->inWorld) continue;
    // Kinematic bodies are kept from deactivating, so isActive would say nothing about them; only
    // a move counts.
    if (b->rb->isKinematic() ? b->moved : b->body->isActive()) return false;
  }
  // Moved static colliders need no check here, because SyncCollider has already woken the dynamic
  // bodies around them. A moved controller wakes nobody there, so it has to ask for the step
  // itself.
  return std::none_of(movedColliders.begin(), movedColliders.end(),
                      [](const ColliderEntry* e) { return e->kind == EntryKind::Controller; });
}

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  // Damping is worked out from lastStep, so bodies built before the first step already need the
  // real step length.
  impl_->lastStep = engine.time().fixedDeltaTime();
  if (engine.assets().ReadText("settings/layers.json"))
    if (const Json* settings = engine.assets().LoadJson("settings/layers.json")) LoadLayerSettings(*settings);
  systemId_ = engine.AddSystem(FramePhase::FixedStep, 0, [this] { Simulate(engine_.time().fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
  // The registered callback captures this, so it has to go before impl_ is destroyed.
  engine_.RemoveSystem(systemId_);
}

Vec3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!Finite(gravity)) {
    LogError("physics: gravity must be finite");
    return;
  }
  impl_->world.setGravity(ToBt(gravity));
  // Bullet's own setGravity passes the new value on to active bodies only. Sleeping ones are set
  // here and woken, or they would keep the old pull.
  for (auto& b : impl_->bodies)
    if (b->body && !b->rb->isKinematic() && b->rb->useGravity()) {
      b->body->setGravity(ToBt(gravity));
      b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    LogError("physics: no layer pair ({}, {})", a, b);
    return;
  }
  // The table is kept symmetric, so the order of a lookup does not matter: for layers 3 and 5, bit
  // 5 of ignore[3] and bit 3 of ignore[5] change together.
  auto set = [this, ignore](int x, int y) {
    if (ignore)
      impl_->ignore[x] |= 1u << y;
    else
      impl_->ignore[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // The trigger pass looks only at what moved, and sleeping bodies make no new contacts. Marking
  // and waking everything lets the new rule reach objects that stand still, such as a box resting
  // on a layer it now falls through.
  impl_->MarkAllMoved();
  for (auto& body : impl_->bodies)
    if (body->body) body->body->activate(true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return impl_->Ignored(a, b);
}

// Only adds ignored pairs; a pair the list does not name keeps its setting. A bad entry is logged
// and skipped, and the rest still apply.
void PhysicsWorld::LoadLayerSettings(const Json& settings) {
  const Json* list = settings.Find("ignoreCollisions");
  if (!list) return;
  if (!list->isArray()) {
    LogError("layers.json: \"ignoreCollisions\" must be a list of layer pairs");
    return;
  }
  // Gives -1 for a number outside 0 to 31 and for a value that is neither an integer nor a string,
  // so one sign test rejects them.
  auto layerOf = [](const Json& j) {
    if (j.isInt()) return j.AsInt() >= 0 && j.AsInt() < 32 ? static_cast<int>(j.AsInt()) : -1;
    return j.isString() ? Layers::NameToLayer(j.StringRef()) : -1;
  };
  for (const Json& pair : list->items()) {
    if (!pair.isArray() || pair.size() != 2 || layerOf(pair[0]) < 0 || layerOf(pair[1]) < 0) {
      LogError("layers.json: bad \"ignoreCollisions\" entry; expected two known layers");
      continue;
    }
    IgnoreLayerCollision(layerOf(pair[0]), layerOf(pair[1]), true);
  }
}

void PhysicsWorld::Simulate(float seconds) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  Impl& m = *impl_;
  if (seconds != m.lastStep) {
    // Damping is stored per step length.
    m.lastStep = seconds;
    for (auto& b : m.bodies) b->rebuild = true;
  }
  // The order matters: requested moves go to the nodes first, Sync brings Bullet to the nodes, and
  // only then does the step run. Its results go back to the nodes before triggers are tested, and
  // exits are delivered both before and after the step.
  m.DeliverPendingExits();
  m.ApplyMoves();
  m.Sync();
  // Zero substeps makes Bullet take one step of exactly this length instead of saving up time and
  // interpolating.
  if (!m.Inert()) m.world.stepSimulation(seconds, 0, seconds);
  m.WriteBack();
  // The step moved nodes that may carry triggers or other colliders that are not part of the
  // compound; these have to follow before UpdateTriggers tests them.
  m.Sync();
  m.UpdateTriggers();
  m.DeliverPendingExits();
}

void PhysicsWorld::StepBulletOnly(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) impl_->world.stepSimulation(seconds, 0, seconds);
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size();
}
size_t PhysicsWorld::rigidbodyCount() const {
  return impl_->bodies.size();
}

// ---- components' side ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  collider.entry_ = &impl_->Add(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  impl_->Remove(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  impl_->QueueResolve(*e);
  // The node itself may not have moved, so a version of 0 is what makes the next Sync look at the
  // shape again. A part has no Bullet object of its own, so its whole body is rebuilt instead.
  e->nodeVersion = 0;
  if (e->body) e->body->rebuild = true;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.entry_) return;
  impl_->AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  impl_->RemoveBody(body);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
  if (!body.entry_) return;
  body.entry_->rebuild = true;
  // Without this flag Sync returns early while no node moves, and the rebuild would wait.
  impl_->dirty = true;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) {
  impl_->Sync();
  const BodyEntry* b = body.entry_;
  // Before the body exists in Bullet, the stored values are the answer; CreateBody starts the body
  // with them.
  if (!b || !b->body) return angular ? body.angularVelocity_ : body.velocity_;
  return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular) {
  (angular ? body.angularVelocity_ : body.velocity_) = velocity;
  // The value is stored before syncing, so a body created by this very call already starts with
  // it.
  impl_->Sync();
  BodyEntry* b = body.entry_;
  if (!b || !b->body) return;
  if (angular)
    b->body->setAngularVelocity(ToBt(velocity));
  else
    b->body->setLinearVelocity(ToBt(velocity));
  // Setting a zero velocity leaves a sleeping body asleep.
  if (!body.isKinematic() && glm::length(velocity) > 0) b->body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque) {
  impl_->Sync();
  BodyEntry* b = body.entry_;
  if (!b || !b->body || body.isKinematic()) return;
  btRigidBody& rb = *b->body;
  const btVector3 v = ToBt(force);
  // Bullet keeps the inverse mass. For an acceleration of 3 on a mass of 2 the force becomes 6,
  // which the step divides by the mass again.
  const float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      torque ? rb.applyTorque(v) : rb.applyCentralForce(v);
      break;
    // Angular acceleration skips the inertia and changes the velocity at once by one step's worth:
    // 10 at a step of 0.02 adds 0.2. The angular factor keeps frozen axes still.
    case ForceMode::Acceleration:
      if (torque)
        rb.setAngularVelocity(rb.getAngularVelocity() + v * rb.getAngularFactor() * impl_->lastStep);
      else
        rb.applyCentralForce(v * mass);
      break;
    case ForceMode::Impulse:
      torque ? rb.applyTorqueImpulse(v) : rb.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      if (torque)
        rb.setAngularVelocity(rb.getAngularVelocity() + v * rb.getAngularFactor());
      else
        rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
      break;
  }
  // Bullet does not integrate sleeping bodies, and applying a force does not wake them.
  rb.activate(true);
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleep) {
  impl_->Sync();
  BodyEntry* b = body.entry_;
  if (!b || !b->body || body.isKinematic()) return;
  if (sleep) {
    // Cleared so that the body does not carry on with its old motion when something wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  } else {
    b->body->activate(true);
  }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) {
  // Syncing first means a body whose node was just moved by hand is already awake when asked.
  impl_->Sync();
  const BodyEntry* b = body.entry_;
  return b && b->body && b->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
