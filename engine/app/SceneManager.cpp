/*
 * Owns the active and persistent scenes and switches the active one. LoadScene stores just a name,
 * which ApplyPending later turns into a LoadSceneNow; LoadSceneAsync prepares a half-built scene
 * that StepAsync advances by a few roots per call. Both routes end in Activate, which drops the
 * old scene, sets the new one live and tells the listeners. Without calls to StepAsync and
 * ApplyPending, requested loads never take effect.
 */
#include "engine/app/SceneManager.h"

#include <utility>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// Members are destroyed in reverse order, so the builder goes before the scene it refers to.
struct SceneManager::AsyncState {
  std::shared_ptr<AsyncSceneLoad> load;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneBuilder> builder;
};

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(engine, "Untitled")) {
  persistent_->SetLive(true);
  active_->SetLive(true);
}

SceneManager::~SceneManager() {
  Shutdown();
}

void SceneManager::Shutdown() {
  // A half-built scene goes first, while the active and persistent scenes are still whole.
  async_.reset();
  // Components may still ask for the active or persistent scene while theirs goes away: both
  // stay valid (empty stand-ins) throughout.
  auto oldActive = std::exchange(active_, std::make_unique<Scene>(engine_, "Untitled"));
  oldActive.reset();
  auto oldPersistent = std::exchange(persistent_, std::make_unique<Scene>(engine_, "DontDestroyOnLoad"));
  oldPersistent.reset();
}

void SceneManager::DontDestroyOnLoad(SceneNode& node) {
  // A root of the persistent scene is left alone; a child inside it is still cut loose and made a
  // root.
  if (&node.scene() == persistent_.get() && !node.parent()) return;
  if (node.parent()) node.SetParent(nullptr);
  std::unique_ptr<SceneNode> owned = node.scene().Detach(node);
  if (owned) persistent_->AttachRoot(std::move(owned));
}

bool SceneManager::HasScene(const std::string& name) const {
  return engine_.assets().Find("scenes", name).has_value();
}

bool SceneManager::LoadScene(const std::string& name) {
  // This looks at the asset index without parsing the file, so a malformed scene passes here and
  // fails later in ApplyPending.
  if (!HasScene(name)) {
    LogError("no scene named \"{}\"", name);
    return false;
  }
  // A second request before ApplyPending runs replaces the first.
  pendingName_ = name;
  return true;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, const Json& doc) {
  auto scene = std::make_unique<Scene>(engine_, name);
  SceneBuilder builder(engine_, *scene, doc, *engine_.assets().Find("scenes", name));
  builder.Finish();
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene goes first (OnDisable, OnDestroy), then the new one wakes.
  auto old = std::exchange(active_, std::move(scene));
  old.reset();
  active_->SetLive(true);
  const std::string name = active_->name();
  // Iterating over a copy lets a listener add or remove listeners, itself included, during the
  // call.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  const Json* doc = HasScene(name) ? engine_.assets().Scene(name) : nullptr;
  if (!doc) {
    LogError("cannot load scene \"{}\"", name);
    return false;
  }
  Activate(Build(name, *doc));
  return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->sceneName = name;
  const Json* doc = HasScene(name) ? engine_.assets().Scene(name) : nullptr;
  if (!doc) {
    LogError("cannot load scene \"{}\"", name);
    load->failed = true;
    load->isDone = true;
    load->progress = 1;
    return load;
  }
  async_ = std::make_unique<AsyncState>();
  async_->load = load;
  async_->scene = std::make_unique<Scene>(engine_, name);
  // The builder keeps a pointer into the cached document, so that cache entry has to stay until
  // the load ends.
  async_->builder =
      std::make_unique<SceneBuilder>(engine_, *async_->scene, *doc, *engine_.assets().Find("scenes", name));
  return load;
}

void SceneManager::StepAsync() {
  if (!async_) return;
  // A few roots per frame keeps frames short while a big scene builds.
  constexpr size_t kRootsPerFrame = 8;
  auto& state = *async_;
  const bool built = state.builder->Step(kRootsPerFrame);
  const size_t total = state.builder->total();
  // Building counts for 0.9 and activation for the rest: with 20 roots the calls give 0.36, 0.72
  // and 0.9, then 1 once the scene is active.
  state.load->progress =
      total == 0 ? 0.9f : 0.9f * static_cast<float>(state.builder->built()) / static_cast<float>(total);
  if (!built) return;
  state.builder->Finish();
  state.builder.reset();
  auto load = state.load;
  auto scene = std::move(state.scene);
  // The handle and scene are moved out first because this ends the life of `state`. Clearing
  // before Activate keeps a load started by a waking component or a listener from being wiped.
  async_.reset();
  // A finished asynchronous load also cancels a switch still waiting for the end of the frame.
  pendingName_.reset();
  Activate(std::move(scene));
  load->progress = 1;
  load->isDone = true;
}

void SceneManager::ApplyPending() {
  if (!pendingName_) return;
  const std::string name = *pendingName_;
  // Cleared before loading, so a request made while the new scene wakes is kept for the next call.
  pendingName_.reset();
  LoadSceneNow(name);
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
