#pragma once
// Drives the component life cycle: activation, enabling, the per-frame hook lists in execution
// order, and destruction deferred to the end of the frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class RoutineRunner;
class SceneNode;

class ComponentRunner {
 public:
  explicit ComponentRunner(RoutineRunner& routines) : routines_(routines) {}
  ~ComponentRunner();

  /// A component was attached to a node; wakes and enables it when the node is active.
  void OnAttached(Component& c);
  /// Activation state of `node`'s subtree must be brought in line with its flags.
  void RefreshActive(SceneNode& node);
  /// The same for several nodes at once: everything that wakes does so in one execution order.
  void RefreshActive(std::span<SceneNode* const> nodes);
  void SetEnabled(Component& c, bool enabled);

  /// Queues destruction at the end of the frame.
  void Destroy(SceneNode& node);
  void Destroy(Component& c);
  /// Destroys at once: OnDisable, OnDestroy, handles cleared, memory freed.
  void DestroyNow(SceneNode& node);
  /// Runs the destructions queued so far (and any they queue).
  void FlushDestroyed();

  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void RunFixedUpdate();
  void BroadcastPause(bool paused, const std::vector<SceneNode*>& roots);
  void BroadcastQuit(const std::vector<SceneNode*>& roots);

  /// Components in the per-frame lists, for tests and the overlay.
  size_t updateCount() const;
  /// While suspended, attaching does not wake components (the scene loader builds first).
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }
  uint64_t NextSequence() { return ++sequence_; }

 private:
  // One per-frame hook: components sorted by (order, sequence). Changes made while the list runs
  // are staged and applied after.
  class HookList {
   public:
    void Add(Component* c);
    void Remove(Component* c);
    template <class F>
    void Run(F&& call);
    size_t size() const { return items_.size() - holes_ + staged_.size(); }

   private:
    std::vector<Component*> items_;
    std::vector<Component*> staged_;
    size_t holes_ = 0;
    bool running_ = false;
    void Compact();
  };

  struct ActivationBuffers {
    std::vector<SceneNode*> pending;
    std::vector<Component*> toWake;
    std::vector<Ref<Component>> refs;
  };

  static bool RunsBefore(const Component* a, const Component* b);
  void Wake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void Activate(SceneNode& node, std::vector<Component*>& toWake);
  void Deactivate(SceneNode& node);
  void CollectDestroy(SceneNode& node, std::vector<Component*>& out);

  RoutineRunner& routines_;
  HookList update_, lateUpdate_, fixedUpdate_;
  std::vector<Component*> startPending_;
  std::vector<Component*> starting_;
  std::vector<Ref<Component>> startRefs_;
  std::vector<Ref<SceneNode>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  ActivationBuffers activation_;
  bool refreshing_ = false;
  uint64_t sequence_ = 0;
  bool suspended_ = false;
};

}  // namespace engine
