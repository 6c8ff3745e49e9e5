#pragma once
// Children in a grid of equal cells, filled from the top-left along rows (or columns). The
// number of columns (or rows) is fixed or, when flexible, what fits in the rectangle.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  /// Horizontal fills a row before starting the next; vertical fills columns.
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  template <class V>
  void VisitFields(V& v) {
    VisitLayoutFields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

  Vec2 PreferredSize() const override;
  void SetChildren() override;

  /// Columns and rows used for `count` children in the current rectangle.
  glm::ivec2 GridSize(int count) const;
};

}  // namespace engine
