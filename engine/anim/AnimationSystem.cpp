/*
 * Steps every registered animator and player from one frame callback, caches the assets they share
 * and hands clip events to a node's components. Step walks the animators, then the players, and
 * their own Step methods call back into Deliver. Receivers may therefore add or remove entries in
 * the middle of the walk, which is why a removal leaves a null hole until the pass ends. Cached
 * assets are kept until the system is destroyed, so animators and players can hold plain pointers
 * to them.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <array>

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

std::string AssetPath(const std::string& name) {
  return "animation/" + name + ".json";
}

void LogAll(const JsonReadContext& ctx) {
  for (const auto& e : ctx.errors) LogError("{}", e);
}

template <class T>
void Erase(std::vector<T*>& list, T* item, bool stepping, bool& holes) {
  auto it = std::find(list.begin(), list.end(), item);
  // Absence is normal: a component removes itself on disable and again on destroy.
  if (it == list.end()) return;
  // The list is being walked: leave a hole and sweep after the pass.
  if (stepping) {
    *it = nullptr;
    holes = true;
  } else {
    list.erase(it);
  }
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::AfterUpdate, kFrameOrder, [this] { Step(engine_.time().deltaTime()); });
}

AnimationSystem::~AnimationSystem() {
  // The callback captures `this`, so it has to be taken out before the system goes away.
  engine_.RemoveSystem(systemId_);
}

const AnimatorController* AnimationSystem::Controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  // The slot is made before loading, so a file that fails leaves a null entry and later calls
  // return null without loading or logging again.
  auto& slot = controllers_[name];
  // Assets logs a missing or unparseable file with its line and column.
  if (const Json* json = engine_.assets().LoadJson(AssetPath(name))) {
    JsonReadContext ctx(MissingMember::KeepDefault, AssetPath(name));
    slot = AnimatorController::Read(*json, ctx);
    slot->name = name;
    LogAll(ctx);
  }
  return slot.get();
}

const AnimationClipSet* AnimationSystem::ClipSet(const std::string& name) {
  if (auto it = clipSets_.find(name); it != clipSets_.end()) return it->second.get();
  auto& slot = clipSets_[name];
  if (const Json* json = engine_.assets().LoadJson(AssetPath(name))) {
    JsonReadContext ctx(MissingMember::KeepDefault, AssetPath(name));
    // A document that loads but is not an object still yields a set, though an empty one; null is
    // kept for a file that did not load.
    slot = std::make_unique<AnimationClipSet>();
    if (!json->isObject())
      ctx.Error("expected an object with \"clips\"");
    else
      slot->Read(*json, ctx);
    LogAll(ctx);
  }
  return slot.get();
}

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  Erase(animators_, &animator, stepping_, holes_);
}

void AnimationSystem::Add(AnimationPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
  Erase(players_, &player, stepping_, holes_);
}

size_t AnimationSystem::animatorCount() const {
  // Holes are skipped, so the count is right even when a receiver asks during a pass.
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a != nullptr; }));
}

size_t AnimationSystem::playerCount() const {
  return static_cast<size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p != nullptr; }));
}

// The negated test turns away NaN as well as zero and negative times, and `stepping_` turns away a
// nested call from a receiver.
void AnimationSystem::Step(float deltaTime) {
  // A stopped game clock holds every clip: no time passes, so no event is due.
  if (!(deltaTime > 0) || stepping_) return;
  stepping_ = true;
  // Those added by an event handler start next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i]) a->Step(deltaTime);
  // Indexing survives a push_back that reallocates, where an iterator would not. If a receiver
  // removes and re-adds one of 3 players, its old slot is null and its new one, index 3, waits for
  // the next frame.
  for (size_t i = 0, n = players_.size(); i < n; ++i)
    if (AnimationPlayer* p = players_[i]) p->Step(deltaTime);
  stepping_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    std::erase(players_, nullptr);
    holes_ = false;
  }
}

bool AnimationSystem::Deliver(SceneNode& node, const AnimationEvent& event, std::string_view clip,
                              std::string_view ownerKind, std::string_view ownerName) {
  // Handlers may add or remove components: call a snapshot, skipping any destroyed meanwhile.
  // A node's few components fit on the stack, so an event costs no allocation.
  constexpr size_t kInline = 16;
  std::array<Ref<Component>, kInline> inlineReceivers;
  std::vector<Ref<Component>> moreReceivers;
  const size_t n = node.componentCount();
  if (n > kInline) moreReceivers.resize(n);
  Ref<Component>* receivers = n > kInline ? moreReceivers.data() : inlineReceivers.data();
  for (size_t i = 0; i < n; ++i) receivers[i] = node.component(i);
  bool handled = false;
  // The call stands to the left of ||, so every live component gets the event even after one has
  // handled it.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = receivers[i].get()) handled = c->OnAnimationEvent(event.functionName) || handled;
  if (handled) return true;
  const std::string source =
      "clip \"" + std::string(clip) + "\" of " + std::string(ownerKind) + "\"" + std::string(ownerName) + "\"";
  if (FirstReport("receiver\n" + source + "\n" + event.functionName))
    LogError("animation event \"{}\" from {} on {} has no receiver", event.functionName, source, node.path());
  return false;
}

bool AnimationSystem::FirstReport(const std::string& key) {
  // Keys are not dropped, so a repeated fault stays quiet for the life of the system.
  return reported_.insert(key).second;
}

}  // namespace engine
