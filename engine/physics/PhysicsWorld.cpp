#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

// Tags in btCollisionObject/btCollisionShape user indices, telling which entry the pointer is.
constexpr int kColliderTag = 0x436f6c;
constexpr int kBodyTag = 0x426479;
// Shapes closer than this count as touching for triggers and overlap tests.
constexpr float kTouchDistance = 1e-4f;
constexpr float kMinExtent = 1e-4f;
constexpr float kFriction = 0.6f;

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform MakePose(const Vec3& p, const Quat& r) {
  return btTransform(ToBt(r), ToBt(p));
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const btTransform& t) {
  return Finite(FromBt(t.getOrigin())) && Finite(FromBt(t.getRotation()));
}

float MaxComponent(const Vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
}

// Bullet damps by (1 - d)^dt; a drag of k per second slows by 1 - k * dt per step.
float BulletDamping(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0;
  const float keep = std::max(0.0f, 1.0f - drag * step);
  return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

enum class EntryKind { Static, Trigger, Part, Controller };

// Everything a built shape depends on; a change means a rebuild.
struct ShapeKey {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};
  float radius = 0;
  float height = 0;
  int direction = 0;
  bool convex = false;
  uint64_t meshVersion = 0;
  Vec3 scale{0, 0, 0};
  bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const ColliderShape& s, const Vec3& scale, bool hull) {
  ShapeKey k;
  k.kind = s.kind;
  k.center = s.center;
  k.size = s.size;
  k.radius = s.radius;
  k.height = s.height;
  k.direction = s.direction;
  k.convex = s.convex || hull;
  k.meshVersion = s.meshVersion;
  k.scale = scale;
  return k;
}

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;             // the triangles a BVH shape points into
  btTransform offset = btTransform::getIdentity();  // the collider's centre in the node's frame
};

// `hull` asks for a convex shape even from a triangle mesh (shapes inside a rigid body).
BuiltShape BuildShape(const ColliderShape& s, const Vec3& scale, bool hull) {
  BuiltShape out;
  const Vec3 sc = glm::abs(scale);
  out.offset.setOrigin(ToBt(s.center * scale));
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::max(glm::abs(s.size * sc) * 0.5f, Vec3(kMinExtent));
      out.shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case ColliderShape::Kind::Sphere:
      out.shape = std::make_unique<btSphereShape>(std::max(std::abs(s.radius) * MaxComponent(sc), kMinExtent));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float along = sc[axis];
      const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float r = std::max(std::abs(s.radius) * across, kMinExtent);
      const float cylinder = std::max(std::abs(s.height) * along - 2 * r, 0.0f);
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      out.offset.setOrigin(btVector3(0, 0, 0));
      const auto* vertices = s.vertices;
      const auto* indices = s.indices;
      if (!vertices || !indices || indices->size() < 3) {
        out.shape = std::make_unique<btEmptyShape>();
        break;
      }
      if (s.convex || hull) {
        auto convexHull = std::make_unique<btConvexHullShape>();
        for (int index : *indices) convexHull->addPoint(ToBt((*vertices)[static_cast<size_t>(index)] * scale), false);
        convexHull->recalcLocalAabb();
        convexHull->setMargin(0.005f);
        out.shape = std::move(convexHull);
        break;
      }
      out.mesh = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i + 2 < indices->size(); i += 3)
        out.mesh->addTriangle(ToBt((*vertices)[static_cast<size_t>((*indices)[i])] * scale),
                              ToBt((*vertices)[static_cast<size_t>((*indices)[i + 1])] * scale),
                              ToBt((*vertices)[static_cast<size_t>((*indices)[i + 2])] * scale));
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
      break;
    }
  }
  return out;
}

}  // namespace

struct BodyEntry;

struct ColliderEntry {
  PhysicsWorld::Impl* owner = nullptr;
  Collider* collider = nullptr;
  bool isController = false;
  EntryKind kind = EntryKind::Static;
  Rigidbody* attached = nullptr;              // the body it rides on (triggers and parts)
  BodyEntry* body = nullptr;                  // parts: the body whose compound holds the shape
  std::unique_ptr<btCollisionObject> object;  // everything but parts
  BuiltShape built;
  ShapeKey key;
  btTransform partLocal = btTransform::getIdentity();
  uint64_t nodeVersion = 0;
  bool inWorld = false;
  bool needsResolve = true;
  bool badPoseLogged = false;
};

struct BodyEntry {
  PhysicsWorld::Impl* owner = nullptr;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> parts;
  uint64_t nodeVersion = 0;
  bool rebuild = true;
  bool inWorld = false;
  bool moveRequested = false;  // a MovePosition/MoveRotation target is the node's pose this step
  bool badPoseLogged = false;
};

namespace {

// What a collision object stands for, read from its user pointer.
struct ObjectInfo {
  ColliderEntry* collider = nullptr;
  BodyEntry* body = nullptr;
};

ObjectInfo InfoOf(const btCollisionObject* o) {
  ObjectInfo info;
  if (!o) return info;
  if (o->getUserIndex() == kColliderTag) info.collider = static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) info.body = static_cast<BodyEntry*>(o->getUserPointer());
  return info;
}

// The collider a hit stands for: the object's own, or a body's part by child index.
ColliderEntry* ResolveHit(const btCollisionObject* o, int childIndex) {
  const ObjectInfo info = InfoOf(o);
  if (info.collider) return info.collider;
  if (info.body && childIndex >= 0 && childIndex < static_cast<int>(info.body->parts.size()))
    return info.body->parts[static_cast<size_t>(childIndex)];
  return nullptr;
}

ColliderEntry* ResolveWrapper(const btCollisionObjectWrapper* w) {
  const btCollisionShape* shape = w->getCollisionShape();
  if (shape && shape->getUserIndex() == kColliderTag) return static_cast<ColliderEntry*>(shape->getUserPointer());
  return ResolveHit(w->getCollisionObject(), w->m_index);
}

int LayerOf(const ColliderEntry& e) {
  return e.collider->node().layer();
}

bool AcceptQuery(const ColliderEntry& e, LayerMask mask, bool triggers) {
  if (e.kind == EntryKind::Trigger && !triggers) return false;
  return mask.Contains(LayerOf(e));
}

}  // namespace

// ---- the world ---------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // Which pairs of objects Bullet may generate contacts for.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return ContactAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };
  static bool ContactAllowed(const btCollisionObject* a, const btCollisionObject* b);
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  bool Ignored(int a, int b) const { return a >= 0 && a < 32 && b >= 0 && b < 32 && ((ignore[a] >> b) & 1u); }

  // Registration.
  ColliderEntry& Add(Collider& c);
  void Remove(Collider& c);
  BodyEntry& AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void Detach(ColliderEntry& e);
  void Resolve(ColliderEntry& e);
  Rigidbody* FindBody(const Collider& c) const;
  void QueueResolveBelow(SceneNode& node);

  // Keeping Bullet in line with the nodes.
  void Sync(bool full);
  void SyncCollider(ColliderEntry& e, bool full);
  void SyncPart(ColliderEntry& e, bool full);
  void SyncBody(BodyEntry& b);
  void PlaceObject(ColliderEntry& e, const btTransform& pose);
  btTransform ObjectPose(const ColliderEntry& e, const Vec3& pos, const Quat& rot) const;
  void CreateBody(BodyEntry& b);
  void RebuildBody(BodyEntry& b);
  void ApplyBodyProperties(BodyEntry& b);
  void WakeAround(const btVector3& lo, const btVector3& hi);
  void WakeAround(const btCollisionObject& o);

  // Stepping.
  void ApplyMoves();
  void WriteBack();
  void UpdateTriggers();

  // Trigger pairs, keyed by the two colliders' instance ids (lower first).
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct PairRecord {
    Ref<Collider> a, b;
    Ref<SceneNode> bodyA, bodyB;  // the rigid body's node when it is not the collider's
    bool entered = false;
  };
  PairRecord MakeRecord(ColliderEntry& x, ColliderEntry& y) const;
  bool TriggerPairAllowed(const ColliderEntry& trigger, const ColliderEntry& other) const;
  void Deliver(const PairRecord& r, bool enter);
  void Notify(const Ref<Collider>& self, const Ref<SceneNode>& bodyNode, const Ref<Collider>& other, bool enter);
  void DeliverPendingExits();
  void DropPairsOf(const Collider& c);

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  uint32_t ignore[32] = {};
  uint64_t syncedEpoch = 0;
  bool dirty = true;
  float lastStep = 0.02f;
  int addedSinceOptimise = 0;
  std::map<PairKey, PairRecord> pairs;
  std::vector<PairRecord> pendingExits;

  // The narrow phase of a trigger against one object it may touch, kept while neither moved nor
  // changed shape: most triggers stand still among things that stand still (a room's volume and
  // its furniture), and their overlap cannot change.
  struct OverlapMemo {
    const btCollisionObject* objectA = nullptr;
    const btCollisionObject* objectB = nullptr;
    const btCollisionShape* shapeA = nullptr;
    const btCollisionShape* shapeB = nullptr;
    int revisionB = -1;
    btTransform poseA, poseB;
    std::vector<Ref<Collider>> found;
    uint64_t step = 0;
  };
  std::map<PairKey, OverlapMemo> overlapMemos;
  uint64_t triggerStep = 0;
};

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&Impl::NearCallback);
}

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
  auto layerOf = [](const ObjectInfo& i) {
    return i.collider ? LayerOf(*i.collider) : i.body ? i.body->rb->node().layer() : 0;
  };
  if (owner && owner->Ignored(layerOf(ia), layerOf(ib))) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// ---- registration --------------------------------------------------------------------------

ColliderEntry& PhysicsWorld::Impl::Add(Collider& c) {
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
  DropPairsOf(c);
  Detach(*e);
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
      WakeAround(*b->body);
      world.removeRigidBody(b->body.get());
    }
    b->inWorld = false;
  }
  // Parts fall back to plain colliders until they are resolved again; their shapes go once the
  // compound that points at them is gone.
  std::vector<ColliderEntry*> parts = std::move(b->parts);
  b->body.reset();
  b->compound.reset();
  for (ColliderEntry* p : parts) {
    p->kind = EntryKind::Static;
    p->body = nullptr;
    p->attached = nullptr;
    p->built = {};
    p->needsResolve = true;
  }
  for (auto& e : colliders)
    if (e->attached == &rb) {
      e->attached = nullptr;
      e->needsResolve = true;
    }
  rb.entry_ = nullptr;
  auto it = std::find_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; });
  if (it != bodies.end()) bodies.erase(it);
  dirty = true;
}

void PhysicsWorld::Impl::QueueResolveBelow(SceneNode& node) {
  for (Collider* c : node.GetComponentsInChildren<Collider>(true))
    if (c->entry_ && c->entry_->owner == this) c->entry_->needsResolve = true;
}

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const SceneNode* n = &c.node(); n; n = n->parent())
    for (size_t i = 0; i < n->componentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(n->component(i)); rb && rb->entry_ && rb->entry_->owner == this)
        return rb;
  return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (e.kind == EntryKind::Part && e.body) {
    BodyEntry& b = *e.body;
    std::erase(b.parts, &e);
    e.body = nullptr;
    // The compound points at this part's shape: rebuild it before the shape goes.
    if (b.body) RebuildBody(b);
  } else if (e.object) {
    if (e.inWorld) {
      WakeAround(*e.object);
      world.removeCollisionObject(e.object.get());
    }
    e.inWorld = false;
    e.object.reset();
  }
  e.built = {};
  e.kind = EntryKind::Static;
  e.attached = nullptr;
}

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
  const bool placed = kind == EntryKind::Part ? e.body != nullptr : e.object != nullptr;
  if (placed && kind == e.kind && rb == e.attached && body == e.body) return;
  // Overlaps stay: a collider that changes bodies is still where it was.
  Detach(e);
  e.kind = kind;
  e.attached = rb;
  e.body = body;
  e.nodeVersion = 0;
  if (body) {
    body->parts.push_back(&e);
    body->rebuild = true;
  }
}

// ---- keeping Bullet in line with the nodes ---------------------------------------------------

void PhysicsWorld::Impl::Sync(bool full) {
  const uint64_t epoch = SceneNode::transformEpoch();
  if (!full && !dirty && epoch == syncedEpoch) return;
  dirty = false;
  for (auto& e : colliders)
    if (e->needsResolve) Resolve(*e);
  for (auto& b : bodies)
    if (!b->body) CreateBody(*b);
  for (auto& e : colliders) {
    if (e->kind == EntryKind::Part)
      SyncPart(*e, full);
    else
      SyncCollider(*e, full);
  }
  for (auto& b : bodies) SyncBody(*b);
  // A tree grown one insertion at a time (a scene load) makes every ray slow: rebuild it.
  if (addedSinceOptimise > std::max<int>(64, static_cast<int>(colliders.size() / 8))) {
    broadphase.optimize();
    addedSinceOptimise = 0;
  }
  // A part that changed bodies while syncing is picked up by the next pass.
  for (auto& e : colliders)
    if (e->needsResolve) dirty = true;
  syncedEpoch = SceneNode::transformEpoch();
}

btTransform PhysicsWorld::Impl::ObjectPose(const ColliderEntry& e, const Vec3& pos, const Quat& rot) const {
  // A character's capsule stays upright whatever its node's rotation.
  if (e.kind == EntryKind::Controller)
    return btTransform(btQuaternion::getIdentity(), ToBt(pos) + e.built.offset.getOrigin());
  return MakePose(pos, rot) * e.built.offset;
}

void PhysicsWorld::Impl::PlaceObject(ColliderEntry& e, const btTransform& pose) {
  e.object->setWorldTransform(pose);
  e.object->setInterpolationWorldTransform(pose);
  if (e.inWorld) world.updateSingleAabb(e.object.get());
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e, bool full) {
  SceneNode& node = e.collider->node();
  const uint64_t version = node.transformVersion();
  if (version == e.nodeVersion && !full && e.object) return;
  if (version != e.nodeVersion && e.kind != EntryKind::Controller && FindBody(*e.collider) != e.attached) {
    // Moved under (or out from under) a rigid body.
    e.needsResolve = true;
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
    e.nodeVersion = version;
    return;
  }
  e.badPoseLogged = false;
  const ColliderShape shape = e.collider->shape();
  const ShapeKey key = KeyOf(shape, scale, false);
  const bool moved = e.object && version != e.nodeVersion;
  e.nodeVersion = version;
  if (!e.object || !(key == e.key)) {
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
      case EntryKind::Trigger:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(ISLAND_SLEEPING);
        break;
      case EntryKind::Controller:
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        break;
      default:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
        break;
    }
    PlaceObject(e, ObjectPose(e, pos, rot));
    world.addCollisionObject(&o);
    e.inWorld = true;
    ++addedSinceOptimise;
    WakeAround(o);
    return;
  }
  if (!moved) return;
  // Bodies resting on something moved by hand must notice it is gone.
  if (e.kind == EntryKind::Static) WakeAround(*e.object);
  PlaceObject(e, ObjectPose(e, pos, rot));
  if (e.kind == EntryKind::Static) WakeAround(*e.object);
}

void PhysicsWorld::Impl::SyncPart(ColliderEntry& e, bool full) {
  SceneNode& node = e.collider->node();
  const uint64_t version = node.transformVersion();
  if (version == e.nodeVersion && !full) return;
  e.nodeVersion = version;
  if (FindBody(*e.collider) != e.attached) {
    e.needsResolve = true;
    return;
  }
  BodyEntry& b = *e.body;
  if (b.rebuild) return;
  const Vec3 scale = node.lossyScale();
  if (!(KeyOf(e.collider->shape(), scale, true) == e.key)) {
    b.rebuild = true;
    return;
  }
  SceneNode& bodyNode = b.rb->node();
  const btTransform local = MakePose(bodyNode.position(), bodyNode.rotation()).inverse() *
                            MakePose(node.position(), node.rotation()) * e.built.offset;
  if (!Finite(local)) return;
  const btVector3 dp = local.getOrigin() - e.partLocal.getOrigin();
  const btQuaternion dq = local.getRotation() - e.partLocal.getRotation();
  if (dp.length2() > 1e-10f || dq.length2() > 1e-10f) b.rebuild = true;
}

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
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.rebuild = false;
  ApplyBodyProperties(b);
  world.addRigidBody(b.body.get());
  b.inWorld = true;
}

void PhysicsWorld::Impl::ApplyBodyProperties(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic()) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    const float mass = std::isfinite(rb.mass()) ? std::max(rb.mass(), 1e-4f) : 1.0f;
    btVector3 inertia(mass, mass, mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  if (rb.useGravity() && !rb.isKinematic()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setDamping(BulletDamping(rb.drag(), lastStep), BulletDamping(rb.angularDrag(), lastStep));
  const int c = rb.constraints();
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  body.setSleepingThresholds(0.1f, 0.1f);
  body.setFriction(kFriction);
  // Small fast boxes (a thrown carton) must not pass through thin shelves.
  if (b.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), kMinExtent);
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  if (b.rebuild) RebuildBody(b);
  SceneNode& node = b.rb->node();
  const uint64_t version = node.transformVersion();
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
  if (!b.rb->isKinematic()) body.activate(true);
  if (b.inWorld) world.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::WakeAround(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (InfoOf(o).body && !o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  if (!o.getBroadphaseHandle()) return;
  WakeAround(o.getBroadphaseHandle()->m_aabbMin, o.getBroadphaseHandle()->m_aabbMax);
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyMoves() {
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
    b->nodeVersion = node.transformVersion();
  }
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

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->lastStep = engine.time().fixedDeltaTime();
  if (engine.assets().ReadText("settings/layers.json"))
    if (const Json* settings = engine.assets().LoadJson("settings/layers.json")) LoadLayerSettings(*settings);
  systemId_ = engine.AddSystem(FramePhase::FixedStep, 0, [this] { Simulate(engine_.time().fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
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
  auto set = [this, ignore](int x, int y) {
    if (ignore)
      impl_->ignore[x] |= 1u << y;
    else
      impl_->ignore[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  for (auto& body : impl_->bodies)
    if (body->body) body->body->activate(true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return impl_->Ignored(a, b);
}

void PhysicsWorld::LoadLayerSettings(const Json& settings) {
  const Json* list = settings.Find("ignoreCollisions");
  if (!list) return;
  if (!list->isArray()) {
    LogError("layers.json: \"ignoreCollisions\" must be a list of layer pairs");
    return;
  }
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

namespace {

// A ray or sweep direction made usable, or false when there is none.
bool NormaliseQuery(const Ray& ray, float& maxDistance, Vec3& direction) {
  if (!Finite(ray.origin) || !Finite(ray.direction) || !(maxDistance > 0)) return false;
  const float length = glm::length(ray.direction);
  if (!(length > 1e-6f) || !std::isfinite(length)) return false;
  direction = ray.direction / length;
  maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  return true;
}

RaycastHit MakeHit(ColliderEntry& e, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.collider = e.collider;
  hit.node = &e.collider->node();
  hit.rigidbody = e.kind == EntryKind::Part && e.body ? e.body->rb : e.attached;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  return hit;
}

}  // namespace

namespace {

bool WantsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// Rays: the nearest accepted hit, or every accepted hit.
struct RayQuery : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool triggers = true;
  bool all = false;
  Vec3 from{0, 0, 0};
  Vec3 direction{0, 0, 1};
  float length = 0;
  std::vector<RaycastHit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectInfo info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (info.collider) return AcceptQuery(*info.collider, mask, triggers);
    return info.body != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = ResolveHit(r.m_collisionObject, part);
    if (!e || !AcceptQuery(*e, mask, triggers)) return m_closestHitFraction;
    // A ray that starts inside a shape does not hit it.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
    const float distance = r.m_hitFraction * length;
    Vec3 normal = FromBt(n);
    if (glm::length(normal) > kEpsilon) normal = glm::normalize(normal);
    RaycastHit h = MakeHit(*e, from + direction * distance, normal, distance);
    if (e->kind != EntryKind::Part && e->collider->shape().kind == ColliderShape::Kind::Mesh) h.triangleIndex = part;
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Convex sweeps for SphereCast and the character controller.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self = nullptr;
  LayerMask mask = LayerMask::Everything();
  bool triggers = false;
  // Controller sweeps: solid shapes whose layer meets `layer`, and only surfaces moved into.
  const PhysicsWorld::Impl* controllerOf = nullptr;
  const SceneNode* carrier = nullptr;  // the controller's node: what it carries never blocks it
  int layer = 0;
  Vec3 from{0, 0, 0};
  Vec3 direction{0, 0, 1};
  float length = 0;
  bool found = false;
  RaycastHit hit;

  bool Accept(const ColliderEntry& e) const;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    const ObjectInfo info = InfoOf(o);
    if (info.collider) return Accept(*info.collider);
    return info.body != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = ResolveHit(r.m_hitCollisionObject, part);
    if (!e || !Accept(*e)) return m_closestHitFraction;
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
    Vec3 normal = FromBt(n);
    if (glm::length(normal) > kEpsilon) normal = glm::normalize(normal);
    if (controllerOf) {
      // Surfaces we slide along or move away from do not stop us.
      if (glm::dot(normal, direction) > -1e-3f) return m_closestHitFraction;
    } else if (r.m_hitFraction <= 0) {
      return m_closestHitFraction;
    }
    hit = MakeHit(*e, FromBt(r.m_hitPointLocal), normal, r.m_hitFraction * length);
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Overlap tests: every accepted collider touching a probe shape.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  LayerMask mask;
  bool triggers = true;
  std::vector<ColliderEntry*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    const ObjectInfo info = InfoOf(o);
    if (info.collider) return AcceptQuery(*info.collider, mask, triggers);
    return info.body != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > kTouchDistance) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    ColliderEntry* e = ResolveWrapper(other);
    if (e && AcceptQuery(*e, mask, triggers)) found.push_back(e);
    return 0;
  }
};

std::vector<Collider*> Unique(const std::vector<ColliderEntry*>& entries) {
  std::vector<Collider*> out;
  out.reserve(entries.size());
  for (ColliderEntry* e : entries) out.push_back(e->collider);
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

bool SweepQuery::Accept(const ColliderEntry& e) const {
  if (controllerOf)
    return e.kind != EntryKind::Trigger && !controllerOf->Ignored(layer, LayerOf(e)) &&
           !e.collider->node().IsChildOf(carrier);
  return AcceptQuery(e, mask, triggers);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  Vec3 direction;
  if (!NormaliseQuery(ray, maxDistance, direction)) return false;
  impl_->Sync(false);
  RayQuery q;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  q.from = ray.origin;
  q.direction = direction;
  q.length = maxDistance;
  q.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + direction * maxDistance), q);
  if (q.hits.empty()) return false;
  hit = q.hits.front();
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
  Vec3 direction;
  if (!NormaliseQuery(ray, maxDistance, direction)) return {};
  impl_->Sync(false);
  RayQuery q;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  q.all = true;
  q.from = ray.origin;
  q.direction = direction;
  q.length = maxDistance;
  q.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + direction * maxDistance), q);
  // One hit per collider (a mesh reports each face it crosses), nearest first.
  std::vector<RaycastHit>& hits = q.hits;
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->instanceId() < b.collider->instanceId();
  });
  std::vector<RaycastHit> out;
  for (const RaycastHit& h : hits)
    if (std::none_of(out.begin(), out.end(), [&h](const RaycastHit& o) { return o.collider == h.collider; }))
      out.push_back(h);
  return out;
}

bool PhysicsWorld::ScreenRaycast(const Camera& camera, const Vec2& screenPoint, RaycastHit& hit, float maxDistance,
                                 LayerMask mask, QueryTriggerInteraction triggers) {
  if (!Finite(Vec3(screenPoint, 0))) {
    hit = RaycastHit{};
    return false;
  }
  return Raycast(camera.ScreenPointToRay(screenPoint), hit, maxDistance, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  Vec3 direction;
  if (!NormaliseQuery(ray, maxDistance, direction) || !(radius > 0) || !std::isfinite(radius)) return false;
  impl_->Sync(false);
  btSphereShape sphere(radius);
  SweepQuery q;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  q.from = ray.origin;
  q.direction = direction;
  q.length = maxDistance;
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + direction * maxDistance));
  impl_->world.convexSweepTest(&sphere, from, to, q);
  if (!q.found) return false;
  hit = q.hit;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                LayerMask mask, QueryTriggerInteraction triggers) {
  if (!Finite(center) || !Finite(halfExtents) || !Finite(rotation)) return {};
  impl_->Sync(false);
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(kMinExtent))));
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(MakePose(center, glm::normalize(rotation)));
  OverlapQuery q;
  q.self = &probe;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  impl_->world.contactTest(&probe, q);
  return Unique(q.found);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  if (!Finite(center) || !std::isfinite(radius)) return {};
  impl_->Sync(false);
  btSphereShape sphere(std::max(std::abs(radius), kMinExtent));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapQuery q;
  q.self = &probe;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  impl_->world.contactTest(&probe, q);
  return Unique(q.found);
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                            QueryTriggerInteraction triggers) {
  return !OverlapBox(center, halfExtents, rotation, mask, triggers).empty();
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
  return !OverlapSphere(center, radius, mask, triggers).empty();
}

void PhysicsWorld::Simulate(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  Impl& m = *impl_;
  if (seconds != m.lastStep) {
    // Damping is stored per step length.
    m.lastStep = seconds;
    for (auto& b : m.bodies) b->rebuild = true;
  }
  m.DeliverPendingExits();
  m.ApplyMoves();
  m.Sync(true);
  m.world.stepSimulation(seconds, 0, seconds);
  m.WriteBack();
  m.Sync(false);
  m.UpdateTriggers();
  m.DeliverPendingExits();
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(false);
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size();
}
size_t PhysicsWorld::rigidbodyCount() const {
  return impl_->bodies.size();
}
size_t PhysicsWorld::triggerPairCount() const {
  return impl_->pairs.size();
}

// ---- components' side ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  collider.entry_ = &impl_->Add(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  impl_->Remove(collider);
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

void PhysicsWorld::ColliderChanged(Collider& collider) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  e->needsResolve = true;
  e->nodeVersion = 0;
  if (e->body) e->body->rebuild = true;
  impl_->dirty = true;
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
  impl_->dirty = true;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) {
  impl_->Sync(false);
  const BodyEntry* b = body.entry_;
  if (!b || !b->body) return angular ? body.angularVelocity_ : body.velocity_;
  return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular) {
  (angular ? body.angularVelocity_ : body.velocity_) = velocity;
  impl_->Sync(false);
  BodyEntry* b = body.entry_;
  if (!b || !b->body) return;
  if (angular)
    b->body->setAngularVelocity(ToBt(velocity));
  else
    b->body->setLinearVelocity(ToBt(velocity));
  if (!body.isKinematic() && glm::length(velocity) > 0) b->body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque) {
  impl_->Sync(false);
  BodyEntry* b = body.entry_;
  if (!b || !b->body || body.isKinematic()) return;
  btRigidBody& rb = *b->body;
  const btVector3 v = ToBt(force);
  const float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      torque ? rb.applyTorque(v) : rb.applyCentralForce(v);
      break;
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
  rb.activate(true);
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleep) {
  impl_->Sync(false);
  BodyEntry* b = body.entry_;
  if (!b || !b->body || body.isKinematic()) return;
  if (sleep) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  } else {
    b->body->activate(true);
  }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) {
  impl_->Sync(false);
  const BodyEntry* b = body.entry_;
  return b && b->body && b->body->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::SweepController(CharacterController& controller, const Vec3& from, const Vec3& to, RaycastHit& hit) {
  hit = RaycastHit{};
  impl_->Sync(false);
  ColliderEntry* e = controller.entry_;
  if (!e || !e->object || !e->built.shape || !e->built.shape->isConvex()) return false;
  const Vec3 delta = to - from;
  const float length = glm::length(delta);
  if (!(length > 1e-6f) || !Finite(from) || !Finite(to)) return false;
  SweepQuery q;
  q.self = e->object.get();
  q.controllerOf = impl_.get();
  q.carrier = &controller.node();
  q.layer = controller.node().layer();
  q.from = from;
  q.direction = delta / length;
  q.length = length;
  const btTransform a(btQuaternion::getIdentity(), ToBt(from));
  const btTransform b(btQuaternion::getIdentity(), ToBt(to));
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(e->built.shape.get()), a, b, q);
  if (!q.found) return false;
  hit = q.hit;
  return true;
}

Vec3 PhysicsWorld::Depenetrate(CharacterController& controller, const Vec3& at) {
  impl_->Sync(false);
  ColliderEntry* e = controller.entry_;
  if (!e || !e->object || !Finite(at)) return at;
  struct Pushes : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const Impl* impl = nullptr;
    const SceneNode* carrier = nullptr;
    int layer = 0;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      const float depth = -cp.getDistance();
      if (depth <= 1e-4f || depth <= deepest) return 0;
      const bool selfIsA = w0->getCollisionObject() == self;
      ColliderEntry* other = ResolveWrapper(selfIsA ? w1 : w0);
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
    impl_->PlaceObject(*e, btTransform(btQuaternion::getIdentity(), ToBt(p)));
    Pushes pushes;
    pushes.self = e->object.get();
    pushes.impl = impl_.get();
    pushes.carrier = &controller.node();
    pushes.layer = controller.node().layer();
    impl_->world.contactTest(e->object.get(), pushes);
    if (pushes.deepest <= 0) break;
    p += FromBt(pushes.push) * 1.01f;
  }
  return p;
}

void PhysicsWorld::PlaceController(CharacterController& controller, const Vec3& capsuleCenter) {
  ColliderEntry* e = controller.entry_;
  SceneNode& node = controller.node();
  const Vec3 offset = controller.center() * node.lossyScale();
  node.SetPosition(capsuleCenter - offset);
  if (!e || !e->object) return;
  impl_->PlaceObject(*e, btTransform(btQuaternion::getIdentity(), ToBt(capsuleCenter)));
  e->nodeVersion = node.transformVersion();
}

}  // namespace engine
