#pragma once
// Base of loading animations: the scene loader calls these in order around a scene change.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Tern_Library::Common {

class AnimLoadSceneBase : public engine::Component {
 public:
  /// Right after spawning: hides the animation.
  virtual void SetupDefault();
  /// Before the load starts; the load starts when `onComplete` runs (at once by default).
  virtual void BeforeLoad(const std::string& sceneName, const std::function<void()>& onComplete);
  /// The asynchronous load has started.
  virtual void StartLoad(const std::string& sceneName) = 0;
  /// Progress of the load, 0..1, every frame while it runs.
  virtual void UpdateLoad(float progress);
  /// The new scene is in; the change is over when `onComplete` runs.
  virtual void EndLoad(const std::string& sceneName, std::function<void()> onComplete) = 0;
};

}  // namespace Tern_Library::Common
