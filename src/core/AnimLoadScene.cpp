/*
 * Draws nothing and runs the completion callback, if set, before EndLoad returns.
 */
#include "src/core/AnimLoadScene.h"

namespace Game::Scripts {

void AnimLoadScene::StartLoad(const std::string&) {}

void AnimLoadScene::EndLoad(const std::string&, std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

}  // namespace Game::Scripts
