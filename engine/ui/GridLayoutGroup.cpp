/*
 * Places children in equal cells. GridSize turns the child count and the constraint into columns
 * and rows, and both PreferredSize and SetChildren go by it, so the size asked for matches the
 * cells placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounds up, so 7 children in 3 columns take 3 rows; b must be positive, which the callers ensure.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

// How many cells fit along an axis of `length`.
int Fit(float length, float cell, float space) {
  if (cell + space <= 0) return 1;
  // n cells have n - 1 gaps, so one gap is added to the length: 320 with cells of 100 and gaps of
  // 10 gives 330 / 110, or 3. The small extra absorbs rounding error.
  return std::max(1, static_cast<int>(std::floor((length + space + 0.001f) / (cell + space))));
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
  if (count <= 0) return {0, 0};
  const Vec2 inner = InnerSize();
  int cols = 1, rows = 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cols = std::max(constraintCount, 1);
      rows = CeilDiv(count, cols);
      break;
    case GridConstraint::FixedRowCount:
      rows = std::max(constraintCount, 1);
      cols = CeilDiv(count, rows);
      break;
    case GridConstraint::Flexible:
      if (startAxis == GridAxis::Horizontal) {
        cols = Fit(inner.x, cellSize.x, spacing.x);
        rows = CeilDiv(count, cols);
      } else {
        rows = Fit(inner.y, cellSize.y, spacing.y);
        cols = CeilDiv(count, rows);
      }
      break;
  }
  // Only the cells in use count for alignment and size.
  if (startAxis == GridAxis::Horizontal) {
    // Two children under a fixed count of 5 columns use 2, so alignment ignores the empty ones.
    cols = std::min(cols, count);
    rows = CeilDiv(count, cols);
  } else {
    rows = std::min(rows, count);
    cols = CeilDiv(count, rows);
  }
  return {cols, rows};
}

Vec2 GridLayoutGroup::PreferredSize() const {
  const glm::ivec2 g = GridSize(static_cast<int>(LayoutChildren().size()));
  Vec2 block(0);
  if (g.x > 0) block = Vec2(g) * cellSize + Vec2(g - 1) * spacing;
  return block + padding.total();
}

void GridLayoutGroup::SetChildren() {
  const auto& children = LayoutChildren();
  const int count = static_cast<int>(children.size());
  // An empty grid is 0 by 0, and the divisions below need at least 1.
  if (count == 0) return;
  const glm::ivec2 g = GridSize(count);
  const Vec2 block = Vec2(g) * cellSize + Vec2(g - 1) * spacing;
  const Vec2 start = Vec2(padding.left, padding.top) + (InnerSize() - block) * AlignmentFactor(childAlignment);
  for (int i = 0; i < count; ++i) {
    const int col = startAxis == GridAxis::Horizontal ? i % g.x : i / g.y;
    const int row = startAxis == GridAxis::Horizontal ? i / g.x : i % g.y;
    Place(*children[i], start + Vec2(col, row) * (cellSize + spacing), cellSize);
  }
}

}  // namespace engine
