/*
 * Shows the panel when a load starts, then holds, fades and hides it when the load ends, running
 * onComplete as the last step so that the loader learns the change is over.
 */
#include "src/tern_library/common/AnimLoadSceneDemo.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Tern_Library::Common {

void AnimLoadSceneDemo::StartLoad(const std::string& sceneName) {
  node().SetActive(true);
  if (engine::Label* label = text.get()) label->text = sceneName;
  // A finished fade leaves alpha at 0, so it is restored before the panel is used again.
  if (engine::CanvasGroup* group = canvasGroup.get())
    group->alpha = 1;
  else
    engine::LogWarning("AnimLoadSceneDemo on \"{}\": no canvas group to fade", node().path());
}

void AnimLoadSceneDemo::EndLoad(const std::string&, std::function<void()> onComplete) {
  // The callbacks below run later, so they hold a handle and check it instead of trusting `this`.
  engine::Ref<AnimLoadSceneDemo> self(this);
  auto hide = [self, onComplete = std::move(onComplete)] {
    if (AnimLoadSceneDemo* d = self.get()) d->node().SetActive(false);
    if (onComplete) onComplete();
  };
  TweenHelper::TweenDelay(kHoldSeconds, [self, hide] {
    AnimLoadSceneDemo* demo = self.get();
    if (!demo) return;
    engine::CanvasGroup* group = demo->canvasGroup.get();
    // Without a group there is nothing to fade, but the change still has to end.
    if (!group) {
      hide();
      return;
    }
    TweenHelper::TweenChangeAlphaCanvasGroup(*group, 1, 0, kFadeSeconds).OnComplete(hide);
  }).SetTarget(this, this);
}

}  // namespace Tern_Library::Common
