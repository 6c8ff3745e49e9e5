/*
 * Collects the children to be laid out, measures the room inside the padding, and turns a y-down
 * placement into top-left anchors with a y-up anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren(bool reversed) const {
  children_.clear();
  for (size_t i = 0; i < node().childCount(); ++i) {
    SceneNode* c = node().child(i);
    if (!c->activeSelf() || c->pendingDestroy()) continue;
    if (auto* rt = c->GetComponent<RectTransform>()) children_.push_back(rt);
  }
  if (reversed) std::reverse(children_.begin(), children_.end());
  return children_;
}

Vec2 LayoutGroup::InnerSize() const {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return Vec2(0);
  return glm::max(rt->size() - padding.total(), Vec2(0));
}

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
  child.anchorMin = child.anchorMax = Vec2(0, 1);
  child.sizeDelta = size;
  // The pivot lies (1 - pivot.y) of the height below the top edge: top 10, height 40 and pivot.y
  // 0.5 give an anchored y of -30.
  child.anchoredPosition = Vec2(topLeft.x + child.pivot.x * size.x, -topLeft.y - (1 - child.pivot.y) * size.y);
}

}  // namespace engine
