#pragma once
// The game's loading animation for the library's scene loader: nothing to show, so the change
// ends as soon as the new scene is in.
#include "src/tern_library/common/AnimLoadSceneBase.h"

namespace Game::Scripts {

class AnimLoadScene : public Tern_Library::Common::AnimLoadSceneBase {
 public:
  void StartLoad(const std::string& sceneName) override;
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override;
};

}  // namespace Game::Scripts
