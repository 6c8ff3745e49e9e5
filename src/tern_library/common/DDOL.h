#pragma once
// The library's persistent hub: a hidden node that survives every scene change. Other library
// parts hang their persistent nodes under it and run routines on it, and it republishes the
// application's pause, resume, quit and per-frame events.
#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Tern_Library::Common {

enum class AppState { OpenApp = 0, PauseApp = 1, ResumeApp = 2 };

class DDOL : public engine::Component {
 public:
  /// The hub, created (a node "DDOL" kept across scene loads) on first access. Null without a
  /// running engine.
  static DDOL* Instance();
  /// Creates the hub now.
  static void Preload() { Instance(); }

  AppState state = AppState::OpenApp;
  /// The first resume after the application opened.
  engine::ListenerList<> OnBackToTheGame;
  engine::ListenerList<> OnAppPause;
  /// Every later resume.
  engine::ListenerList<> OnAppResume;
  engine::ListenerList<> OnApplicationQuitE;
  engine::ListenerList<> OnUpdateE;
  /// After every pause or resume, with the pause flag.
  engine::ListenerList<bool> OnApplicationPauseE;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  static engine::Ref<DDOL> _instance;
  bool duplicate_ = false;
};

}  // namespace Tern_Library::Common
