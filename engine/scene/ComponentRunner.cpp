/*
 * Decides when each component's hooks run. Attaching, activating or enabling a component leads
 * through Wake, which runs a pending Awake, to Enable, which puts it in the hook lists and the
 * start queue; Disable undoes that. RunStart empties the queue, and the per-frame passes skip
 * components that have not started, so Start comes before the first update. Hooks may enable,
 * disable or destroy other components, so state flags change before a hook is called and the work
 * lists hold weak handles or tolerate removal. Queued destruction waits for FlushDestroyed.
 */
#include "engine/scene/ComponentRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace engine {

// Order -100 runs before 0, and at equal order sequence 7 runs before 9. Neither value may change
// while a component is listed, because Remove finds it by binary search.
bool ComponentRunner::RunsBefore(const Component* a, const Component* b) {
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

ComponentRunner::~ComponentRunner() = default;

void ComponentRunner::HookList::Add(Component* c) {
  // Inserting now would shift items under Run's index, and one could be called twice.
  if (running_) {
    staged_.push_back(c);
    return;
  }
  // The binary search dereferences the items, so null holes must go first.
  if (holes_) Compact();
  items_.insert(std::lower_bound(items_.begin(), items_.end(), c, &ComponentRunner::RunsBefore), c);
}

void ComponentRunner::HookList::Remove(Component* c) {
  if (auto it = std::find(staged_.begin(), staged_.end(), c); it != staged_.end()) {
    staged_.erase(it);
    return;
  }
  if (running_) {
    // Leave a hole; the list is compacted when the pass ends.
    if (auto it = std::find(items_.begin(), items_.end(), c); it != items_.end()) {
      *it = nullptr;
      ++holes_;
    }
    return;
  }
  if (holes_) Compact();
  auto it = std::lower_bound(items_.begin(), items_.end(), c, &ComponentRunner::RunsBefore);
  if (it != items_.end() && *it == c) items_.erase(it);
}

void ComponentRunner::HookList::Compact() {
  std::erase(items_, nullptr);
  holes_ = 0;
}

template <class F>
void ComponentRunner::HookList::Run(F&& call) {
  running_ = true;
  for (size_t i = 0; i < items_.size(); ++i)
    if (Component* c = items_[i]) call(*c);
  running_ = false;
  if (holes_) Compact();
  // running_ is already false, so Add inserts these in order instead of staging them again. They
  // get their first call in the next pass.
  auto staged = std::move(staged_);
  staged_.clear();
  for (Component* c : staged) Add(c);
}

void ComponentRunner::OnAttached(Component& c) {
  // Set even on an inactive node, because a later activation sorts by it.
  c.sequence_ = NextSequence();
  if (!c.node_->activeInHierarchy()) return;
  Wake(c);
  // Awake may have disabled the component, switched its node off or already enabled it, so each
  // condition is read again.
  if (c.enabled_ && c.node_->activeInHierarchy() && !c.live_) Enable(c);
}

void ComponentRunner::Wake(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  c.Awake();
}

void ComponentRunner::Enable(Component& c) {
  c.live_ = true;
  if (c.hooks_ & kHookUpdate) update_.Add(&c);
  if (c.hooks_ & kHookLateUpdate) lateUpdate_.Add(&c);
  if (c.hooks_ & kHookFixedUpdate) fixedUpdate_.Add(&c);
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    c.startSlot_ = static_cast<uint32_t>(startPending_.size());
    startPending_.push_back(&c);
  }
  c.OnEnable();
}

void ComponentRunner::Disable(Component& c) {
  if (!c.live_) return;
  // Cleared before the hooks, so a nested Disable returns at once.
  c.live_ = false;
  if (c.hooks_ & kHookUpdate) update_.Remove(&c);
  if (c.hooks_ & kHookLateUpdate) lateUpdate_.Remove(&c);
  if (c.hooks_ & kHookFixedUpdate) fixedUpdate_.Remove(&c);
  if (c.pendingStart_) {
    c.pendingStart_ = false;
    // Swapped out, not searched for: a store rebuild disables thousands of waiting components.
    // The start pass sorts the list, so its order here does not matter.
    Component* last = startPending_.back();
    // With slots 0, 1 and 2 in use, removing slot 0 moves the last component there and sets its
    // startSlot_ to 0. When c is itself last, both writes change nothing and the pop removes it.
    startPending_[c.startSlot_] = last;
    last->startSlot_ = c.startSlot_;
    startPending_.pop_back();
  }
  c.OnDisable();
  // Comes after OnDisable, so a routine started inside that hook is stopped too.
  routines_.StopAll(&c);
}

void ComponentRunner::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  // On an inactive node only the flag changes; activation reads it later.
  if (!c.node_->activeInHierarchy()) return;
  if (enabled) {
    Wake(c);
    if (c.enabled_ && !c.live_) Enable(c);
  } else {
    Disable(c);
  }
}

// Only sets flags and collects components; their hooks wait until the whole subtree is marked. A
// node's flag is set before its children are visited because they test it, while a root asks its
// scene.
void ComponentRunner::Activate(SceneNode& node, std::vector<Component*>& toWake) {
  const bool parentActive = node.parent_ ? node.parent_->activeInHierarchy_ : node.scene_->live();
  if (!node.activeSelf_ || !parentActive || node.activeInHierarchy_) return;
  node.activeInHierarchy_ = true;
  for (auto& c : node.components_) toWake.push_back(c.get());
  for (auto& child : node.children_) Activate(*child, toWake);
}

void ComponentRunner::Deactivate(SceneNode& node) {
  if (!node.activeInHierarchy_) return;
  // Cleared before any OnDisable runs, so a nested call on this node returns at once. Components
  // are disabled parent before child, not in execution order.
  node.activeInHierarchy_ = false;
  for (auto& c : node.components_) Disable(*c);
  for (auto& child : node.children_) Deactivate(*child);
}

void ComponentRunner::RefreshActive(SceneNode& node) {
  SceneNode* one = &node;
  RefreshActive(std::span<SceneNode* const>(&one, 1));
}

void ComponentRunner::RefreshActive(std::span<SceneNode* const> nodes) {
  // Nodes are switched on and off every frame: the outermost call works in buffers kept between
  // calls, and one made from an OnEnable or OnDisable inside it takes buffers of its own.
  ActivationBuffers nested;
  ActivationBuffers& b = refreshing_ ? nested : activation_;
  const bool outermost = !refreshing_;
  refreshing_ = true;
  b.pending.assign(nodes.begin(), nodes.end());
  b.toWake.clear();
  while (!b.pending.empty()) {
    SceneNode& node = *b.pending.back();
    b.pending.pop_back();
    const bool parentActive = node.parent_ ? node.parent_->activeInHierarchy_ : node.scene_->live();
    if (!(node.activeSelf_ && parentActive)) {
      Deactivate(node);
    } else if (node.activeInHierarchy_) {
      // Children may still differ (a child re-activated under an active parent).
      for (auto& child : node.children_) b.pending.push_back(child.get());
    } else {
      Activate(node, b.toWake);
    }
  }
  if (!b.toWake.empty()) {
    // Awake and OnEnable follow the execution order, not the file order. The order is total (each
    // component has a sequence of its own), so a plain sort, which needs no buffer, is stable.
    std::sort(b.toWake.begin(), b.toWake.end(), &ComponentRunner::RunsBefore);
    // An Awake or OnEnable may destroy components later in the list; their handles then read
    // empty.
    b.refs.assign(b.toWake.begin(), b.toWake.end());
    for (auto& ref : b.refs) {
      Component* c = ref.get();
      if (!c || !c->node_->activeInHierarchy() || c->pendingDestroy_) continue;
      Wake(*c);
      if (c->enabled_ && c->node_->activeInHierarchy() && !c->live_) Enable(*c);
    }
    b.refs.clear();
  }
  if (outermost) refreshing_ = false;
}

void ComponentRunner::Destroy(SceneNode& node) {
  if (node.pendingDestroy_) return;
  node.pendingDestroy_ = true;
  destroyNodes_.emplace_back(&node);
}

void ComponentRunner::Destroy(Component& c) {
  if (c.pendingDestroy_) return;
  c.pendingDestroy_ = true;
  destroyComponents_.emplace_back(&c);
}

void ComponentRunner::CollectDestroy(SceneNode& node, std::vector<Component*>& out) {
  for (auto& c : node.components_) out.push_back(c.get());
  for (auto& child : node.children_) CollectDestroy(*child, out);
}

namespace {
void ExpireTree(SceneNode& node, std::vector<Object*>& out) {
  out.push_back(&node);
  for (size_t i = 0; i < node.componentCount(); ++i) out.push_back(node.component(i));
  for (size_t i = 0; i < node.childCount(); ++i) ExpireTree(*node.child(i), out);
}
}  // namespace

// The order matters: OnDisable runs first, then OnDestroy for components that were awoken, while
// handles to them still work. Only then are routines stopped and handles emptied, and the detached
// node is freed last.
void ComponentRunner::DestroyNow(SceneNode& node) {
  node.pendingDestroy_ = true;
  Deactivate(node);
  std::vector<Component*> all;
  CollectDestroy(node, all);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& ref : refs)
    if (Component* c = ref.get(); c && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  // Collected after the hooks, since an OnDestroy may have changed the tree.
  std::vector<Object*> objects;
  ExpireTree(node, objects);
  for (Object* o : objects) routines_.StopAll(o);
  for (Object* o : objects) o->Expire();
  std::unique_ptr<SceneNode> owned = node.scene_->Detach(node);
  owned.reset();
}

void ComponentRunner::FlushDestroyed() {
  // Destruction may queue more destruction; bounded so a bad OnDestroy cannot spin forever.
  for (int round = 0; round < 64 && (!destroyNodes_.empty() || !destroyComponents_.empty()); ++round) {
    // Taking the queue away first lets hooks queue more without disturbing this loop. Whatever is
    // left after 64 rounds stays queued for the next flush.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      Disable(*c);
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      routines_.StopAll(c);
      SceneNode& owner = *c->node_;
      auto it =
          std::find_if(owner.components_.begin(), owner.components_.end(), [c](const auto& p) { return p.get() == c; });
      if (it != owner.components_.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        owner.components_.erase(it);
        owned->Expire();
      }
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& ref : nodes)
      if (SceneNode* n = ref.get()) DestroyNow(*n);
  }
}

void ComponentRunner::RunStart() {
  if (startPending_.empty()) return;
  // What a Start enables waits in startPending_ for the next frame; the two buffers trade places
  // so neither is grown again.
  std::swap(starting_, startPending_);
  startPending_.clear();
  std::sort(starting_.begin(), starting_.end(), &ComponentRunner::RunsBefore);
  // startSlot_ refers to the buffer just swapped out. With the flag still set, a Disable during a
  // Start would use that slot on the new startPending_ and remove the wrong entry.
  for (Component* c : starting_) c->pendingStart_ = false;
  startRefs_.assign(starting_.begin(), starting_.end());
  starting_.clear();
  for (auto& ref : startRefs_) {
    Component* c = ref.get();
    // An earlier Start in this pass may have disabled or destroyed it; enabling it again queues it
    // again.
    if (!c || !c->live_ || c->started_) continue;
    c->started_ = true;
    c->Start();
  }
  startRefs_.clear();
}

void ComponentRunner::RunUpdate() {
  update_.Run([](Component& c) {
    // A component enabled after the start pass is already listed, but waits until its Start has
    // run.
    if (c.started_ && c.live_) c.Update();
  });
}

void ComponentRunner::RunLateUpdate() {
  lateUpdate_.Run([](Component& c) {
    if (c.started_ && c.live_) c.LateUpdate();
  });
}

void ComponentRunner::RunFixedUpdate() {
  fixedUpdate_.Run([](Component& c) {
    if (c.started_ && c.live_) c.FixedUpdate();
  });
}

namespace {
void CollectLive(SceneNode& node, std::vector<Component*>& out) {
  if (!node.activeInHierarchy()) return;
  for (size_t i = 0; i < node.componentCount(); ++i)
    if (node.component(i)->isActiveAndEnabled()) out.push_back(node.component(i));
  for (size_t i = 0; i < node.childCount(); ++i) CollectLive(*node.child(i), out);
}
}  // namespace

void ComponentRunner::BroadcastPause(bool paused, const std::vector<SceneNode*>& roots) {
  std::vector<Component*> live;
  for (SceneNode* r : roots) CollectLive(*r, live);
  std::stable_sort(live.begin(), live.end(), &ComponentRunner::RunsBefore);
  // Handles cover a hook that destroys a later component; one merely disabled meanwhile still gets
  // the call.
  std::vector<Ref<Component>> refs(live.begin(), live.end());
  for (auto& ref : refs)
    if (Component* c = ref.get()) c->OnApplicationPause(paused);
}

void ComponentRunner::BroadcastQuit(const std::vector<SceneNode*>& roots) {
  std::vector<Component*> live;
  for (SceneNode* r : roots) CollectLive(*r, live);
  std::stable_sort(live.begin(), live.end(), &ComponentRunner::RunsBefore);
  std::vector<Ref<Component>> refs(live.begin(), live.end());
  for (auto& ref : refs)
    if (Component* c = ref.get()) c->OnApplicationQuit();
}

// Counts the Update list only, with staged components included and holes left out.
size_t ComponentRunner::updateCount() const {
  return update_.size();
}

}  // namespace engine
