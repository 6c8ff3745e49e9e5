#include "src/tern_library/common/AnimLoadSceneDemo.h"

#include "engine/scene/SceneNode.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Tern_Library::Common {

void AnimLoadSceneDemo::StartLoad(const std::string& sceneName) {
  node().SetActive(true);
  SetTitle(sceneName);
  SetPanelAlpha(1);
}

void AnimLoadSceneDemo::EndLoad(const std::string&, std::function<void()> onComplete) {
  engine::Ref<AnimLoadSceneDemo> self(this);
  TweenHelper::TweenDelay(kHoldSeconds, [self, onComplete = std::move(onComplete)] {
    AnimLoadSceneDemo* demo = self.get();
    if (!demo) return;
    TweenHelper::TweenFloatTime(1, 0, kFadeSeconds,
                                [self](float a) {
                                  if (AnimLoadSceneDemo* d = self.get()) d->SetPanelAlpha(a);
                                })
        .SetTarget(demo, demo)
        .OnComplete([self, onComplete] {
          if (AnimLoadSceneDemo* d = self.get()) d->node().SetActive(false);
          if (onComplete) onComplete();
        });
  }).SetTarget(this, this);
}

}  // namespace Tern_Library::Common
