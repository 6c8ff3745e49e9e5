#include "engine/ui/CanvasGroup.h"

#include <algorithm>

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
  // The parents' state unless a group here ignores it, then this node's groups from the last to
  // the first: the order of applying a list collected upwards from the node.
  bool ignoresParents = false;
  node.ForEachComponent<CanvasGroup>(
      [&](const CanvasGroup& g) { ignoresParents = ignoresParents || (g.enabled() && g.ignoreParentGroups); });
  UiGroupState s = ignoresParents || !node.parent() ? UiGroupState{} : StateOf(*node.parent());
  for (size_t i = node.componentCount(); i-- > 0;)
    if (const auto* g = dynamic_cast<const CanvasGroup*>(node.component(i)); g && g->enabled()) s = s.Then(*g);
  return s;
}

}  // namespace engine
