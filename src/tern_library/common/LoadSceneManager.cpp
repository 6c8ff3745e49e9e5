#include "src/tern_library/common/LoadSceneManager.h"

#include <memory>
#include <typeindex>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "src/tern_library/common/DDOL.h"

namespace Tern_Library::Common {

bool LoadSceneManager::IsLoading = false;
LoadType LoadSceneManager::currentLoadType = LoadType::Default;
engine::ListenerList<const std::string&> LoadSceneManager::OnLoadSceneDone;
engine::ListenerList<const std::string&> LoadSceneManager::OnSceneReady;
engine::ListenerList<> LoadSceneManager::BeforeExitScene;
engine::ListenerList<> LoadSceneManager::OnLoadingScene;
engine::Ref<LoadSceneManager> LoadSceneManager::_instance;

namespace {
// Component types on a template's root node, including those of the templates it builds on.
void RootComponentTypes(engine::Assets& assets, const std::string& name, std::vector<std::type_index>& out,
                        int depth = 0) {
  if (depth > 16 || !assets.Find("templates", name)) return;
  const engine::Json* doc = assets.Template(name);
  if (!doc) return;
  if (const engine::Json* components = doc->Find("components"); components && components->isArray())
    for (const auto& entry : components->items())
      if (const engine::Json* type = entry.Find("type"))
        if (const engine::ComponentType* t = engine::ComponentRegistry::Global().Find(type->AsString()))
          out.push_back(t->type);
  if (const engine::Json* base = doc->Find("template")) RootComponentTypes(assets, base->AsString(), out, depth + 1);
}
}  // namespace

LoadSceneManager* LoadSceneManager::Instance() {
  if (LoadSceneManager* m = _instance.get()) return m;
  engine::Engine* e = engine::Engine::Current();
  DDOL* hub = DDOL::Instance();
  if (!e || !hub) return nullptr;
  engine::SceneNode* canvas = engine::SceneBuilder::Instantiate(*e, hub->node().scene(), kCanvasTemplate, &hub->node());
  if (!canvas) {
    engine::LogError("LoadSceneManager: cannot create the loading canvas \"{}\"", kCanvasTemplate);
    return nullptr;
  }
  if (!_instance) engine::LogError("LoadSceneManager: template \"{}\" has no LoadSceneManager", kCanvasTemplate);
  return _instance.get();
}

void LoadSceneManager::Awake() {
  if (LoadSceneManager* existing = _instance.get(); existing && existing != this) {
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  _instance = this;
  setting = engine().assets().Load<LoadSceneSettings>(LoadSceneSettings::kAssetName);
  if (!GetComponent<engine::Canvas>())
    engine::LogError("LoadSceneManager: the loading canvas \"{}\" has no Canvas", node().name());
  ApplyCanvasOrder();
  if (setting && !setting->loadSceneAnimDefault.empty()) animDefault = SpawnAnim(setting->loadSceneAnimDefault);
  // Not removed in OnDestroy: the scene manager may already be gone when the engine shuts down.
  // The handle makes the listener inert once this component is destroyed.
  engine::Ref<LoadSceneManager> self(this);
  engine().scenes().AddSceneLoadedListener([self](const std::string& name) {
    if (LoadSceneManager* m = self.get()) m->OnEngineSceneLoaded(name);
  });
}

void LoadSceneManager::OnDestroy() {
  if (duplicate_ || _instance.get() != this) return;
  // Whatever load this manager was running ends with it.
  IsLoading = false;
  currentLoadType = LoadType::Default;
}

AnimLoadSceneBase* LoadSceneManager::SpawnAnim(const std::string& animTemplate) {
  engine::SceneNode* spawned = engine::SceneBuilder::Instantiate(engine(), scene(), animTemplate, &node());
  AnimLoadSceneBase* anim = spawned ? spawned->GetComponent<AnimLoadSceneBase>() : nullptr;
  if (!anim) {
    engine::LogError("Cannot spawn anim {}", animTemplate);
    if (spawned) scene().Destroy(spawned);
    return nullptr;
  }
  anim->SetupDefault();
  return anim;
}

AnimLoadSceneBase* LoadSceneManager::GetAnim(const std::string& animTemplate) {
  std::vector<std::type_index> types;
  RootComponentTypes(engine().assets(), animTemplate, types);
  std::erase_if(listAnim, [](const engine::Ref<AnimLoadSceneBase>& a) { return !a; });
  for (const auto& ref : listAnim)
    for (const auto& type : types)
      if (AnimLoadSceneBase* anim = ref.get(); std::type_index(typeid(*anim)) == type) return anim;
  AnimLoadSceneBase* anim = SpawnAnim(animTemplate);
  if (anim) listAnim.emplace_back(anim);
  return anim;
}

AnimLoadSceneBase* LoadSceneManager::LoadScene(const std::string& sceneName, const std::string& animTemplate,
                                               std::function<void()> onDone, LoadType loadType) {
  if (IsLoading) {
    // A second change would abandon the first half-way, its animation and callbacks with it.
    engine::LogWarning("LoadSceneManager: \"{}\" not loaded, a scene change is already under way", sceneName);
    return nullptr;
  }
  // Read the scene first, so a missing or broken file is reported before anything is hidden.
  engine::Assets& assets = engine().assets();
  if (!engine().scenes().HasScene(sceneName) || !assets.Scene(sceneName)) {
    engine::LogError("LoadSceneManager: cannot load scene \"{}\"", sceneName);
    return nullptr;
  }
  IsLoading = true;
  currentLoadType = loadType;
  FreeRAM();
  if (loadType == LoadType::Default) {
    BeforeExitScene.Invoke();
    engine().scenes().LoadScene(sceneName);
    return nullptr;
  }
  engine::Ref<AnimLoadSceneBase> anim = animTemplate.empty() ? animDefault : engine::Ref(GetAnim(animTemplate));
  engine::Ref<LoadSceneManager> self(this);
  auto start = [self, sceneName, anim, onDone = std::move(onDone)] {
    if (LoadSceneManager* m = self.get()) m->StartRoutine(m->LoadRoutine(sceneName, anim, onDone));
  };
  if (AnimLoadSceneBase* a = anim.get())
    a->BeforeLoad(sceneName, std::move(start));
  else
    start();
  return anim.get();
}

engine::Routine LoadSceneManager::LoadRoutine(std::string sceneName, engine::Ref<AnimLoadSceneBase> anim,
                                              std::function<void()> onDone) {
  if (AnimLoadSceneBase* a = anim.get()) a->StartLoad(sceneName);
  const std::string current = CurrentScene();
  BeforeExitScene.Invoke();
  std::shared_ptr<engine::AsyncSceneLoad> op = engine().scenes().LoadSceneAsync(sceneName);
  LastScene = current;
  bool halfway = false;
  // Checked at the end of each frame, after the engine moved the load on: the frame that
  // completes the load also runs onDone and EndLoad.
  while (!op->isDone) {
    if (AnimLoadSceneBase* a = anim.get()) a->UpdateLoad(op->progress);
    if (!halfway && op->progress > 0.5f) {
      halfway = true;
      OnLoadingScene.Invoke();
    }
    co_await engine::EndOfFrame{};
  }
  auto done = std::make_shared<bool>(false);
  auto finish = [done, sceneName, ready = !op->failed] {
    if (*done) return;
    *done = true;
    IsLoading = false;
    if (ready) OnSceneReady.Invoke(sceneName);
  };
  if (op->failed) {
    // Logged by the engine; the animation still ends so the player is not left behind it.
    if (AnimLoadSceneBase* a = anim.get())
      a->EndLoad(sceneName, finish);
    else
      finish();
    co_return;
  }
  if (AnimLoadSceneBase* a = anim.get()) a->UpdateLoad(op->progress);
  // A scene small enough to load within one frame never shows half-way progress.
  if (!halfway) OnLoadingScene.Invoke();
  if (onDone) onDone();
  if (AnimLoadSceneBase* a = anim.get())
    a->EndLoad(sceneName, finish);
  else
    finish();
}

void LoadSceneManager::OnEngineSceneLoaded(const std::string& sceneName) {
  if (currentLoadType == LoadType::Default) IsLoading = false;
  ApplyCanvasOrder();
  OnLoadSceneDone.Invoke(sceneName);
}

void LoadSceneManager::ApplyCanvasOrder() {
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (canvas && setting) canvas->sortingOrder = setting->orderInLayer;
}

std::string LoadSceneManager::CurrentScene() const {
  return engine().scenes().active().name();
}

void LoadSceneManager::RemoveAllAnimObj() {
  for (const auto& ref : listAnim)
    if (AnimLoadSceneBase* a = ref.get(); a && ref != animDefault) scene().Destroy(&a->node());
  listAnim.clear();
}

void LoadSceneManager::FreeRAM() {
  // Nothing to release: a scene frees its nodes and components as soon as it is left, and the
  // engine has no collector. Parsed asset documents stay cached for the next load.
}

}  // namespace Tern_Library::Common
