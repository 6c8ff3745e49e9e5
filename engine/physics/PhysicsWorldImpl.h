#pragma once
// Bullet's side of PhysicsWorld, shared by the files that implement it: the entries that stand
// for colliders and bodies, the world's own state, and the conversions to Bullet's types. Only
// engine/physics includes this.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneNode.h"

namespace engine {

// Tags in btCollisionObject/btCollisionShape user indices, telling which entry the pointer is.
constexpr int kColliderTag = 0x436f6c;
constexpr int kBodyTag = 0x426479;
// Shapes closer than this count as touching for triggers and overlap tests.
constexpr float kTouchDistance = 1e-4f;
constexpr float kMinExtent = 1e-4f;
constexpr float kFriction = 0.6f;
// How deep resting shapes sink into what carries them.
constexpr float kRestingDepth = 1e-3f;

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakePose(const Vec3& p, const Quat& r) {
  return btTransform(ToBt(r), ToBt(p));
}

inline bool Finite(const btTransform& t) {
  return Finite(FromBt(t.getOrigin())) && Finite(FromBt(t.getRotation()));
}

inline float MaxComponent(const Vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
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

ShapeKey KeyOf(const ColliderShape& s, const Vec3& scale, bool hull);

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;             // the triangles a BVH shape points into
  btTransform offset = btTransform::getIdentity();  // the collider's centre in the node's frame
};

// `hull` asks for a convex shape even from a triangle mesh (shapes inside a rigid body).
BuiltShape BuildShape(const ColliderShape& s, const Vec3& scale, bool hull);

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
  bool moved = false;                    // placed, reshaped or taken out since the last trigger pass
  uint64_t changedAt = 0;                // the world's change count when it last moved
  std::vector<ColliderEntry*> partners;  // the colliders it has a trigger pair with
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
  bool moved = false;  // moved, rebuilt or taken out since the last trigger pass
  uint64_t changedAt = 0;
};

// What a collision object stands for, read from its user pointer.
struct ObjectInfo {
  ColliderEntry* collider = nullptr;
  BodyEntry* body = nullptr;
};

inline ObjectInfo InfoOf(const btCollisionObject* o) {
  ObjectInfo info;
  if (!o) return info;
  if (o->getUserIndex() == kColliderTag) info.collider = static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) info.body = static_cast<BodyEntry*>(o->getUserPointer());
  return info;
}

// The collider a hit stands for: the object's own, or a body's part by child index.
inline ColliderEntry* ResolveHit(const btCollisionObject* o, int childIndex) {
  const ObjectInfo info = InfoOf(o);
  if (info.collider) return info.collider;
  if (info.body && childIndex >= 0 && childIndex < static_cast<int>(info.body->parts.size()))
    return info.body->parts[static_cast<size_t>(childIndex)];
  return nullptr;
}

inline ColliderEntry* ResolveWrapper(const btCollisionObjectWrapper* w) {
  const btCollisionShape* shape = w->getCollisionShape();
  if (shape && shape->getUserIndex() == kColliderTag) return static_cast<ColliderEntry*>(shape->getUserPointer());
  return ResolveHit(w->getCollisionObject(), w->m_index);
}

inline int LayerOf(const ColliderEntry& e) {
  return e.collider->node().layer();
}

inline bool AcceptQuery(const ColliderEntry& e, LayerMask mask, bool triggers) {
  if (e.kind == EntryKind::Trigger && !triggers) return false;
  return mask.Contains(LayerOf(e));
}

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
  void QueueResolve(ColliderEntry& e);
  void QueueResolveBelow(SceneNode& node);

  // Keeping Bullet in line with the nodes.
  void Sync();
  void SyncCollider(ColliderEntry& e);
  void SyncPart(ColliderEntry& e);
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
  bool Inert() const;
  void WriteBack();
  void UpdateTriggers();

  // Trigger pairs, keyed by the two colliders' instance ids (lower first). A pair stands while
  // a trigger on either side touches the other: `seen` holds one bit per side.
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct PairRecord {
    Ref<Collider> a, b;
    Ref<SceneNode> bodyA, bodyB;  // the rigid body's node when it is not the collider's
    ColliderEntry* entryA = nullptr;
    ColliderEntry* entryB = nullptr;
    uint8_t seen = 0;
    bool entered = false;
  };
  static PairKey PairKeyOf(const ColliderEntry& x, const ColliderEntry& y);
  PairRecord MakeRecord(ColliderEntry& x, ColliderEntry& y) const;
  bool TriggerPairAllowed(const ColliderEntry& trigger, const ColliderEntry& other) const;
  void Deliver(const PairRecord& r, bool enter);
  void Notify(const Ref<Collider>& self, const Ref<SceneNode>& bodyNode, const Ref<Collider>& other, bool enter);
  void DeliverPendingExits();
  void DropPairsOf(ColliderEntry& e);

  // The trigger pass looks only at what moved: a pair of two things that stood still keeps its
  // state, so a store full of standing shelves costs nothing.
  void MarkMoved(ColliderEntry& e);
  void MarkMoved(BodyEntry& b);
  void MarkAllMoved();
  void ForgetMoved(ColliderEntry& e);
  void ForgetMoved(BodyEntry& b);
  void ClearPairsOf(ColliderEntry& e);
  void SeeTouching(ColliderEntry& trigger, btCollisionObject& other);
  // Whether GJK settled which colliders of `other` touch the trigger (both convex).
  bool SeeConvexTouching(ColliderEntry& trigger, btCollisionObject& other);
  void SeePair(ColliderEntry& trigger, ColliderEntry& other);
  void SettlePairs();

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
  uint64_t syncedHierarchyEpoch = 0;
  bool reparented = true;  // during a sync: some node got a new parent since the last one
  bool dirty = true;
  float lastStep = 0.02f;
  int addedSinceOptimise = 0;
  // Pairs come and go as customers walk; their nodes are recycled rather than allocated.
  std::pmr::unsynchronized_pool_resource pairNodes;
  std::pmr::map<PairKey, PairRecord> pairs{&pairNodes};
  std::vector<PairRecord> pendingExits;

  // Placements, reshapes, arrivals and departures of colliders and bodies so far.
  uint64_t changes = 0;
  std::vector<ColliderEntry*> movedColliders;
  std::vector<BodyEntry*> movedBodies;
  uint64_t seenLayerEpoch = 0;
  // Scratch of the trigger pass, kept for its capacity.
  std::vector<PairKey> changedPairs;
  std::vector<btCollisionObject*> candidates;
  std::vector<ColliderEntry*> touching;
  std::vector<PairRecord> exits;
  std::vector<PairKey> enters;
  size_t narrowTests = 0;
};

// A hit on the collider of `e`.
RaycastHit MakeHit(ColliderEntry& e, const Vec3& point, const Vec3& normal, float distance);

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
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;
};

}  // namespace engine
