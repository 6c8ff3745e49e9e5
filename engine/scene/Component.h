#pragma once
// A behaviour attached to a scene node. The engine calls its hooks in this order: Awake (created),
// OnEnable, Start (once, before its first frame), FixedUpdate (every physics step), Update (every
// frame), LateUpdate (after every frame), trigger and animation events, OnDisable, OnDestroy, and
// the application's pause/resume/quit.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Engine;
class Scene;
class SceneNode;
class Time;

/// Which per-frame hooks a component type overrides, so idle components cost nothing per frame.
enum ComponentHook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneNode& node() const { return *node_; }
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables the component; runs OnEnable/OnDisable when its node is active.
  void SetEnabled(bool enabled);
  /// Enabled and on a node active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// The registered type name (or the C++ type name for unregistered types).
  const std::string& typeName() const;

  template <class T>
  T* GetComponent() const;

  /// Starts a routine hosted by this component; it stops when the component is disabled or
  /// destroyed. Starting on an inactive component logs an error and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle hooks; the engine calls these, never game code.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  /// An animation clip event fired on this node; returns true when this component handled it.
  virtual bool OnAnimationEvent(std::string_view) { return false; }
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class ComponentRunner;
  friend class SceneBuilder;
  friend class SceneNode;
  SceneNode* node_ = nullptr;
  const struct ComponentType* type_ = nullptr;
  uint64_t sequence_ = 0;
  int order_ = 0;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool pendingStart_ = false;
  bool pendingDestroy_ = false;
  uint32_t startSlot_ = 0;  // where it waits in the runner's start list while pendingStart_
};

/// The per-frame hooks type T overrides.
template <class T>
constexpr uint32_t ComponentHooksOf() {
  uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
  return hooks;
}

}  // namespace engine

#include "engine/scene/SceneNode.h"

template <class T>
T* engine::Component::GetComponent() const {
  return node_->GetComponent<T>();
}
