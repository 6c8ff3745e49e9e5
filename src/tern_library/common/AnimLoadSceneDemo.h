#pragma once
// The library's demonstration loading animation: a panel that shows the scene's name while it
// loads and fades out one second after the load is done.
#include <string>

#include "engine/scene/RefCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/tern_library/common/AnimLoadSceneBase.h"

namespace Tern_Library::Common {

class AnimLoadSceneDemo : public AnimLoadSceneBase {
 public:
  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kFadeSeconds = 0.5f;

  /// The panel's fading group and the label that names the scene.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Label> text;

  template <class V>
  void VisitFields(V& v) {
    v("canvasGroup", canvasGroup);
    v("text", text);
  }

  void StartLoad(const std::string& sceneName) override;
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override;
};

}  // namespace Tern_Library::Common
