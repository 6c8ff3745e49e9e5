/*
 * Lays children out along one axis, chosen by vertical_, with the same code for rows and columns
 * by indexing vectors with along and across. SetChildren settles every size first, since the total
 * decides where the aligned line starts, and then places the children one after another.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

namespace engine {

Vec2 LinearLayoutGroup::PreferredSize() const {
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const auto& children = LayoutChildren();
  Vec2 need(0);
  for (const RectTransform* c : children) {
    const Vec2 s = c->size();
    need[along] += s[along];
    need[across] = std::max(need[across], s[across]);
  }
  // The empty check matters: size() is unsigned, so 0 - 1 would wrap to a huge gap count.
  if (!children.empty()) need[along] += spacing * static_cast<float>(children.size() - 1);
  return need + padding.total();
}

void LinearLayoutGroup::SetChildren() {
  const auto& children = LayoutChildren(reverseArrangement);
  if (children.empty()) return;
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const Vec2 inner = InnerSize();
  const auto n = static_cast<float>(children.size());
  // Inner width 320 with spacing 10 and three children gives (320 - 20) / 3 = 100 each; gaps wider
  // than the room give 0, not a negative size.
  const float share = std::max((inner[along] - spacing * (n - 1)) / n, 0.0f);

  auto& sizes = sizes_;
  sizes.clear();
  float total = spacing * (n - 1);
  for (const RectTransform* c : children) {
    Vec2 s = c->size();
    if (controlAcross) s[across] = inner[across];
    if (controlAlong) s[along] = share;
    sizes.push_back(s);
    total += s[along];
  }
  // Alignment factors measure from the top-left, like the placement.
  const Vec2 align = AlignmentFactor(childAlignment);
  const Vec2 start(padding.left, padding.top);
  // With 300 inside, 200 used and a factor of 0.5, the line starts 50 in.
  float cursor = start[along] + (inner[along] - total) * align[along];
  for (size_t i = 0; i < children.size(); ++i) {
    Vec2 topLeft;
    topLeft[along] = cursor;
    topLeft[across] = start[across] + (inner[across] - sizes[i][across]) * align[across];
    Place(*children[i], topLeft, sizes[i]);
    cursor += sizes[i][along] + spacing;
  }
}

}  // namespace engine
