#pragma once
// The native banner: a native ad in a banner panel that takes the place of the tier's ordinary
// banner while it has an ad, and hands the place back to it after a full failed pass (until the
// 30-second retry brings an ad again). It shows once the native camera is registered.
#include "engine/scene/Object.h"
#include "src/tern_library/ads/native/NativeManager.h"

namespace Tern_Library::NET::Native_custom {

class NativeBannerManager final : public NativeManager {
 public:
  /// The canvas holding the banner panel.
  engine::Ref<engine::SceneNode> bannerCanvas;
  engine::Ref<NativeUIManager> ui;

  template <class V>
  void VisitFields(V& v) {
    NativeManager::VisitFields(v);
    v("bannerCanvas", bannerCanvas);
  }

  void Awake() override;
  void OnDestroy() override;
  void Init(const NativeInfor& infor) override;

 protected:
  void DisplayNativeOnScreen() override;
  void LoadFailAllNA() override;

 private:
  engine::Routine ShowWhenLoaded();
  void RestartShowRoutine();

  engine::RoutineHandle showRoutine_;
  int sceneListener_ = 0;
};

}  // namespace Tern_Library::NET::Native_custom
