#include "engine/ui/ContentSizeFitter.h"

#include <limits>

#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void ContentSizeFitter::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  LayoutGroup* group = nullptr;
  for (auto* g : node().GetComponents<LayoutGroup>())
    if (g->enabled()) group = g;
  Vec2 preferred;
  if (group) {
    preferred = group->PreferredSize();
  } else if (auto* label = GetComponent<Label>(); label && label->enabled()) {
    // A width the fitter sets is the text's own; a fixed width is where the text wraps.
    const float wrapAt =
        horizontalFit == FitMode::PreferredSize ? std::numeric_limits<float>::infinity() : rt->size().x;
    preferred = label->PreferredSize(wrapAt);
  } else {
    return;
  }
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

}  // namespace engine
