/*
 * Keeps a single hub and turns the engine's callbacks into events. Instance creates the node on
 * first access, and Awake records the survivor and keeps it across scene loads. A later copy marks
 * itself as a duplicate, asks to be destroyed and publishes nothing.
 */
#include "src/tern_library/common/DDOL.h"

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace Tern_Library::Common {

engine::Ref<DDOL> DDOL::_instance;

DDOL* DDOL::Instance() {
  if (DDOL* existing = _instance.get()) return existing;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::SceneNode* node = e->scenes().active().CreateNode("DDOL");
  // Only Awake sets _instance, so the return below relies on it having run inside AddComponent.
  node->AddComponent<DDOL>();
  return _instance.get();
}

void DDOL::Awake() {
  if (DDOL* existing = _instance.get(); existing && existing != this) {
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  _instance = this;
  engine().scenes().DontDestroyOnLoad(node());
}

void DDOL::Start() {
  // The engine sends no resume when the application opens; the hub's own first resume stands for
  // it, so subscribers hear OnBackToTheGame once at start.
  if (!duplicate_) OnApplicationPause(false);
}

void DDOL::Update() {
  if (!duplicate_) OnUpdateE.Invoke();
}

void DDOL::OnApplicationPause(bool pause) {
  if (duplicate_) return;
  if (pause) {
    // Pause subscribers still see the previous state, whereas resume subscribers see ResumeApp
    // already set.
    OnAppPause.Invoke();
    state = AppState::PauseApp;
  } else {
    switch (state) {
      // The state stays OpenApp here; only a pause moves it on.
      case AppState::OpenApp:
        OnBackToTheGame.Invoke();
        break;
      case AppState::PauseApp:
        state = AppState::ResumeApp;
        OnAppResume.Invoke();
        break;
      case AppState::ResumeApp:
        OnAppResume.Invoke();
        break;
    }
  }
  OnApplicationPauseE.Invoke(pause);
}

void DDOL::OnApplicationQuit() {
  if (!duplicate_) OnApplicationQuitE.Invoke();
}

}  // namespace Tern_Library::Common
