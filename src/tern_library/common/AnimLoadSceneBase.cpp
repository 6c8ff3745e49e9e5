/*
 * Default steps for loading animations: hide the node, let the load begin at once, and ignore its
 * progress.
 */
#include "src/tern_library/common/AnimLoadSceneBase.h"

#include "engine/scene/SceneNode.h"

namespace Tern_Library::Common {

void AnimLoadSceneBase::SetupDefault() {
  node().SetActive(false);
}

void AnimLoadSceneBase::BeforeLoad(const std::string&, const std::function<void()>& onComplete) {
  if (onComplete) onComplete();
}

void AnimLoadSceneBase::UpdateLoad(float) {}

}  // namespace Tern_Library::Common
