#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/SceneNode.h"

namespace engine {

UiGroupState UiGroupState::Then(const CanvasGroup& group) const {
  UiGroupState s = group.ignoreParentGroups ? UiGroupState{} : *this;
  s.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
  s.interactable = s.interactable && group.interactable;
  s.blocksRaycasts = s.blocksRaycasts && group.blocksRaycasts;
  return s;
}

UiGroupState CanvasGroup::StateOf(const SceneNode& node) {
  // Collect upwards until a group ignores its parents, then apply from the top down.
  std::vector<const CanvasGroup*> groups;
  for (const SceneNode* n = &node; n; n = n->parent()) {
    bool stop = false;
    for (auto* g : n->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      groups.push_back(g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  UiGroupState s;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = s.Then(**it);
  return s;
}

}  // namespace engine
