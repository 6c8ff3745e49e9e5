#pragma once
// The physics of one engine, on Bullet: colliders, rigid bodies, character controllers, trigger
// enter/exit, rays, sweeps and overlap tests against layer masks. It steps at the engine's fixed
// step in FramePhase::FixedStep, after the components' FixedUpdate. Colliders moved by hand are
// picked up before every step and every query, so a query always sees the nodes where they are.
// The cost follows what moves: bodies at rest fall asleep (resting a millimetre deep in what
// carries them), a step with every body asleep and nothing moved by hand leaves Bullet alone, and
// the trigger pass looks only at what moved.
//
// Trigger events go to the enabled components of both nodes (and of the rigid body's node when a
// collider sits below its body), exits first, each batch in a fixed order. A trigger reports
// solid colliders of any kind, static ones included; two triggers report each other only when
// one rides on a rigid body. When a collider goes away during an overlap (disabled, deactivated,
// returned to a pool or destroyed) the exit is still delivered, so listeners never keep stale
// entries; a reused object gets a fresh enter. Nothing is delivered into a scene being unloaded.
#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"

namespace engine {

class Camera;
class CharacterController;
class Collider;
class Json;
class Rigidbody;

class PhysicsWorld final : public EngineService {
 public:
  /// Every layer but "Ignore Raycast" (2), the default of the queries.
  static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
  /// Longer rays are cut to this length.
  static constexpr float kMaxRayDistance = 100000.0f;

  /// Bullet's side of the world; internal.
  struct Impl;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void SetGravity(const Vec3& gravity);
  /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  /// Layers that pass through each other: no contacts and no trigger events between them.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// Reads {"ignoreCollisions": [["LayerA", "LayerB"], ...]} (layer names or numbers).
  void LoadLayerSettings(const Json& settings);

  /// The nearest collider along the ray within `maxDistance`. Rays with a zero or non-finite
  /// direction, a non-finite origin or a length that is not positive hit nothing; rays starting
  /// inside a shape do not hit that shape.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxRayDistance,
               LayerMask mask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(const Ray& ray, float maxDistance = kMaxRayDistance, LayerMask mask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first, one hit each.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kMaxRayDistance,
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// A ray from `camera` through a screen point in pixels (top-left origin).
  bool ScreenRaycast(const Camera& camera, const Vec2& screenPoint, RaycastHit& hit,
                     float maxDistance = kMaxRayDistance, LayerMask mask = kDefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Sweeps a sphere along the ray; shapes it overlaps at the start are not reported.
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                  LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders overlapping the box (half extents, world rotation), by creation order.
  std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                    const Quat& rotation = Quat(1, 0, 0, 0), LayerMask mask = LayerMask::Everything(),
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::Everything(),
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether anything overlaps the box.
  bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat(1, 0, 0, 0),
                LayerMask mask = LayerMask::Everything(),
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool CheckSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::Everything(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Runs one step of `seconds` now (the frame loop calls this at the fixed step).
  void Simulate(float seconds);
  /// Bullet's own step of `seconds` and nothing around it (no syncing, no triggers): the
  /// reference a benchmark weighs the game's frame against.
  void StepBulletOnly(float seconds);
  /// Brings every collider and kinematic body to its node's pose (queries do this themselves).
  void SyncTransforms();
  /// Colliders and bodies currently in the world.
  size_t colliderCount() const;
  size_t rigidbodyCount() const;
  /// Overlapping trigger pairs currently entered.
  size_t triggerPairCount() const;
  /// Narrow-phase tests the last trigger pass made: one per trigger and moved object that met.
  size_t triggerTestsLastStep() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderDestroyed(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body);

  // Rigidbody state, applied to Bullet when the body is in the world.
  Vec3 BodyVelocity(const Rigidbody& body, bool angular);
  void SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular);
  void AddBodyForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque);
  void SetBodySleeping(Rigidbody& body, bool sleep);
  bool BodySleeping(const Rigidbody& body);

  // Character controller moves.
  bool SweepController(CharacterController& controller, const Vec3& from, const Vec3& to, RaycastHit& hit);
  Vec3 Depenetrate(CharacterController& controller, const Vec3& at);
  void PlaceController(CharacterController& controller, const Vec3& capsuleCenter);
  /// What lies around a controller's capsule: how many objects, and the latest change (a
  /// placement, reshape or arrival) among them. Unchanged surroundings leave a controller that
  /// stands still where it stood.
  struct Surroundings {
    size_t objects = 0;
    uint64_t lastChange = 0;
    bool operator==(const Surroundings&) const = default;
  };
  Surroundings SurroundingsOf(CharacterController& controller);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int systemId_ = 0;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
