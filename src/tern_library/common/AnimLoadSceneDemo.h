#pragma once
// The library's demonstration loading animation: a panel that shows the scene's name while it
// loads and fades out one second after the load is done.
#include <string>

#include "src/tern_library/common/AnimLoadSceneBase.h"

namespace Tern_Library::Common {

class AnimLoadSceneDemo : public AnimLoadSceneBase {
 public:
  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kFadeSeconds = 0.5f;

  void StartLoad(const std::string& sceneName) override;
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override;

  /// The panel's opacity and text as the animation last set them.
  float alpha() const { return alpha_; }
  const std::string& title() const { return title_; }

 private:
  // The panel's canvas group and label come with the UI module; until then the values are kept
  // here and the panel is shown and hidden through its node.
  void SetPanelAlpha(float alpha) { alpha_ = alpha; }
  void SetTitle(const std::string& text) { title_ = text; }

  float alpha_ = 0;
  std::string title_;
};

}  // namespace Tern_Library::Common
