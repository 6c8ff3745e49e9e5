// Rays, sphere casts and overlap tests against layer masks.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/scene/Camera.h"

namespace engine {

// Fills the fields that rays and sweeps share. A part reports the body whose compound holds it,
// while other kinds report `attached`, which stays null for a collider that rides on no body.
// `triangleIndex` keeps its default here; `RayQuery` sets it afterwards for meshes.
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

namespace {

// A ray or sweep direction made usable, or false when there is none.
bool NormaliseQuery(const Ray& ray, float& maxDistance, Vec3& direction) {
  // Written as a negated comparison so that a NaN distance is refused too. An infinite distance
  // passes and is capped below.
  if (!Finite(ray.origin) || !Finite(ray.direction) || !(maxDistance > 0)) return false;
  const float length = glm::length(ray.direction);
  // A direction with finite components can still overflow when squared: (1e30, 0, 0) has an
  // infinite length in float, and dividing by that would give a zero direction.
  if (!(length > 1e-6f) || !std::isfinite(length)) return false;
  direction = ray.direction / length;
  // The callers compute the end point as origin + direction * maxDistance. With an infinite
  // distance, the zero components of an axis-aligned direction would turn into NaN. The caller's
  // own variable is changed, so the same capped length later scales hit fractions back into
  // distances.
  maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  return true;
}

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
    // A body's object can hold parts on different layers, so the mask can't be judged for the
    // whole body here. Bodies are let through, and `addSingleResult` tests the part that was hit.
    const ObjectInfo info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (info.collider) return AcceptQuery(*info.collider, mask, triggers);
    return info.body != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet uses this index for two things: the child index when the object is a compound, and
    // the triangle index when it is a triangle mesh. For a plain convex shape there is no shape
    // info, and -1 stands for that.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = ResolveHit(r.m_collisionObject, part);
    // Returning the current fraction unchanged discards the hit without shortening the ray, so
    // whatever lies behind it can still be found.
    if (!e || !AcceptQuery(*e, mask, triggers)) return m_closestHitFraction;
    // A ray that starts inside a shape does not hit it.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
    // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 40 is a distance of 10.
    // This relies on `direction` being a unit vector and `length` matching the end point given to
    // `rayTest`.
    const float distance = r.m_hitFraction * length;
    Vec3 normal = FromBt(n);
    if (glm::length(normal) > kEpsilon) normal = glm::normalize(normal);
    RaycastHit h = MakeHit(*e, from + direction * distance, normal, distance);
    // For a part, the index is its place in the compound and not a triangle, so it is not
    // reported.
    if (e->kind != EntryKind::Part && e->collider->shape().kind == ColliderShape::Kind::Mesh) h.triangleIndex = part;
    // Leaving the closest fraction alone keeps the whole ray open, so farther hits are still
    // reported.
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    // Replaces any farther hit kept earlier. The smaller fraction then makes Bullet pass over
    // anything beyond this one, so `hits` never holds more than one entry in this mode.
    hits.assign(1, h);
    m_collisionObject = r.m_collisionObject;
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
    // The distance is negative for penetration and positive for a gap, so shapes 0.00005 apart
    // still count as touching. The returned value does not steer `contactTest`.
    if (cp.getDistance() > kTouchDistance) return 0;
    // Bullet may hand over the pair in either order, so the probe can be on either side.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    ColliderEntry* e = ResolveWrapper(other);
    // This runs for each contact point, so one collider may be added several times; `Unique`
    // removes the repeats.
    if (e && AcceptQuery(*e, mask, triggers)) found.push_back(e);
    return 0;
  }
};

// Sorting by instance id puts repeats side by side, which `std::unique` needs, and makes the
// result independent of the order in which contacts were reported.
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
  // Controller sweeps follow the layer ignore table and leave `mask` and `triggers` unread.
  if (controllerOf)
    return e.kind != EntryKind::Trigger && !controllerOf->Ignored(layer, LayerOf(e)) &&
           !e.collider->node().IsChildOf(carrier);
  return AcceptQuery(e, mask, triggers);
}

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o == self) return false;
  const ObjectInfo info = InfoOf(o);
  if (info.collider) return Accept(*info.collider);
  return info.body != nullptr;
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
  const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  ColliderEntry* e = ResolveHit(r.m_hitCollisionObject, part);
  if (!e || !Accept(*e)) return m_closestHitFraction;
  btVector3 n = r.m_hitNormalLocal;
  if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
  Vec3 normal = FromBt(n);
  if (glm::length(normal) > kEpsilon) normal = glm::normalize(normal);
  // A controller moving straight down onto a floor has a dot product of -1 and is stopped; sliding
  // along it gives 0 and is not. Hits at fraction 0 are kept in this mode, so a surface already
  // touched still blocks movement into it, whereas other sweeps drop them.
  if (controllerOf) {
    // Surfaces we slide along or move away from do not stop us.
    if (glm::dot(normal, direction) > -1e-3f) return m_closestHitFraction;
  } else if (r.m_hitFraction <= 0) {
    return m_closestHitFraction;
  }
  // Despite its name, `m_hitPointLocal` is in world space for convex sweeps. The distance is how
  // far the shape's centre travels, not how far away the point is: a sphere of radius 1 swept 20
  // units at a wall 10 away stops at fraction 0.45, distance 9.
  hit = MakeHit(*e, FromBt(r.m_hitPointLocal), normal, r.m_hitFraction * length);
  found = true;
  m_closestHitFraction = r.m_hitFraction;
  return r.m_hitFraction;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  // Cleared before any early return, so a miss never leaves an older result in the caller's hands.
  hit = RaycastHit{};
  Vec3 direction;
  if (!NormaliseQuery(ray, maxDistance, direction)) return false;
  // Brings Bullet in line with the nodes before the query reads it. Coming after the argument
  // check, it costs nothing for a refused ray.
  impl_->Sync();
  RayQuery q;
  q.mask = mask;
  q.triggers = WantsTriggers(triggers, queriesHitTriggers_);
  q.from = ray.origin;
  q.direction = direction;
  q.length = maxDistance;
  // Mesh triangles seen from behind are not hit.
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
  impl_->Sync();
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
  // Since the hits are sorted, the first one kept for a collider is its nearest. A mesh crossed at
  // 3 and 7 with a box at 5 between gives the mesh at 3, then the box at 5.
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
  // A zero, negative or NaN radius is refused here, unlike in `OverlapSphere`.
  if (!NormaliseQuery(ray, maxDistance, direction) || !(radius > 0) || !std::isfinite(radius)) return false;
  impl_->Sync();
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
  impl_->Sync();
  // Negative extents are mirrored and flat ones thickened: (-2, 0, 1) becomes (2, 0.0001, 1).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(kMinExtent))));
  // The probe is never added to the world. It only points at the shape, which must therefore
  // outlive the `contactTest` call.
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
  impl_->Sync();
  // The sign is dropped and tiny values are raised, so -2 tests a sphere of radius 2 and 0 one of
  // radius 0.0001.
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
  // Gathers every overlap before answering, so it costs as much as `OverlapBox`. Non-finite input
  // gives an empty list and so false.
  return !OverlapBox(center, halfExtents, rotation, mask, triggers).empty();
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
  return !OverlapSphere(center, radius, mask, triggers).empty();
}

}  // namespace engine
