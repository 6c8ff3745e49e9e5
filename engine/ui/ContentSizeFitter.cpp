#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"

namespace engine {

void ContentSizeFitter::Apply() {
  auto* rt = GetComponent<RectTransform>();
  LayoutGroup* group = nullptr;
  for (auto* g : node().GetComponents<LayoutGroup>())
    if (g->enabled()) group = g;
  if (!rt || !group) return;
  const Vec2 preferred = group->PreferredSize();
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

}  // namespace engine
