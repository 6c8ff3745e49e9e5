#pragma once
// Changes scenes, at once or asynchronously behind a loading animation, and announces each phase
// through static callback lists. Lives on the loading canvas (template "Load scene canvas"),
// which hangs under the persistent DDOL hub.
//
// A change runs: idle -> BeforeLoad -> loading (StartLoad, progress, OnLoadingScene once) ->
// loaded (onDone, EndLoad) -> ready (OnSceneReady, IsLoading false).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/tern_library/common/AnimLoadSceneBase.h"
#include "src/tern_library/common/LoadSceneSettings.h"

namespace Tern_Library::Common {

enum class LoadType { Default = 0, LoadSceneAnim = 1 };

class LoadSceneManager : public engine::Component {
 public:
  static constexpr const char* kCanvasTemplate = "Load scene canvas";

  /// The manager, created from the canvas template under DDOL on first access.
  static LoadSceneManager* Instance();

  /// A scene change is under way.
  static bool IsLoading;
  static LoadType currentLoadType;
  /// The engine reported a scene loaded.
  static engine::ListenerList<const std::string&> OnLoadSceneDone;
  /// An animated load has fully finished.
  static engine::ListenerList<const std::string&> OnSceneReady;
  /// The current scene is about to be left.
  static engine::ListenerList<> BeforeExitScene;
  /// An animated load passed half of its progress.
  static engine::ListenerList<> OnLoadingScene;

  LoadSceneSettings* setting = nullptr;
  /// Name of the scene left by the last animated load.
  std::string LastScene;
  engine::Ref<AnimLoadSceneBase> animDefault;
  /// Instances of other animations, one per type.
  std::vector<engine::Ref<AnimLoadSceneBase>> listAnim;

  /// Changes scene. `animTemplate` (empty: the default animation) and `onDone` are used by the
  /// animated load only. Returns the animation used; null for a plain load or a refused one.
  AnimLoadSceneBase* LoadScene(const std::string& sceneName, const std::string& animTemplate = {},
                               std::function<void()> onDone = {}, LoadType loadType = LoadType::Default);
  /// Name of the active scene.
  std::string CurrentScene() const;
  /// Destroys the spawned animations other than the default one.
  void RemoveAllAnimObj();
  /// Releases memory no scene needs any more.
  void FreeRAM();
  /// The instance in listAnim of the template's animation type, spawned when missing.
  AnimLoadSceneBase* GetAnim(const std::string& animTemplate);

  void Awake() override;
  void OnDestroy() override;

 private:
  AnimLoadSceneBase* SpawnAnim(const std::string& animTemplate);
  engine::Routine LoadRoutine(std::string sceneName, engine::Ref<AnimLoadSceneBase> anim, std::function<void()> onDone);
  void OnEngineSceneLoaded(const std::string& sceneName);
  /// Draws the loading canvas above the scenes' canvases, at the settings' order.
  void ApplyCanvasOrder();

  static engine::Ref<LoadSceneManager> _instance;
  bool duplicate_ = false;
};

}  // namespace Tern_Library::Common
