#pragma once
// Lays out the active children of its rectangle in a grid by anchors, and sizes the rectangle to
// hold them. Vertical: rows of `numberOfItemInRow` grow downwards from the top edge; horizontal:
// columns of `numberOfItemInCol` grow rightwards from the left edge. A count of 0 puts every item
// in one row (column); -1 gives each its own, stacked the other way.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/RectTransform.h"

namespace Tern_Library::Common {

class GridControlSize : public engine::Component {
 public:
  bool isVertical = true;
  int numberOfItemInRow = 0;
  int numberOfItemInCol = 0;
  int spaceOfRow = 0;
  int spaceOfCol = 0;
  /// Anchor margin (0..1 of the parent) before the first and after the last item of a row.
  float marginAnchor = 0;
  int topDistance = 0;
  int leftDistance = 0;
  int botDistance = 0;
  int rightDistance = 0;
  float heightItem = 100;
  float widthItem = 100;
  /// The rectangle whose width (height) the layout is measured against; the parent node's when
  /// empty.
  engine::Ref<engine::RectTransform> mainParent;
  /// widthOfContent is the whole width rather than an addition to the parent's.
  bool isConstWidth = false;
  float widthOfContent = 0;
  bool isConstHeigh = false;
  float heighOfContent = 0;
  /// A short last row (column) is centred instead of starting at the first column (row).
  bool isAlignmentCenter = false;

  // Computed by the last layout.
  float realWidth = 0;
  float realHeigh = 0;
  float anchorsLeft = 0;
  float anchorsTop = 0;
  float anchorsLeftLastRow = 0;
  float anchorsTopLastCol = 0;
  float anchorsSpace = 0;
  int lastRow = 0;
  int lastCol = 0;

  template <class V>
  void VisitFields(V& v) {
    v("isVertical", isVertical);
    v("numberOfItemInRow", numberOfItemInRow);
    v("numberOfItemInCol", numberOfItemInCol);
    v("spaceOfRow", spaceOfRow);
    v("spaceOfCol", spaceOfCol);
    v("marginAnchor", marginAnchor);
    v("topDistance", topDistance);
    v("leftDistance", leftDistance);
    v("botDistance", botDistance);
    v("rightDistance", rightDistance);
    v("heightItem", heightItem);
    v("widthItem", widthItem);
    v("mainParent", mainParent);
    v("isConstWidth", isConstWidth);
    v("widthOfContent", widthOfContent);
    v("isConstHeigh", isConstHeigh);
    v("heighOfContent", heighOfContent);
    v("isAlignmentCenter", isAlignmentCenter);
  }

  /// Lays out the active children (those with a rectangle) and sizes the container.
  void ResetAllItems();

 private:
  engine::Vec2 ParentSize() const;
  void LayoutVertical(engine::RectTransform& container, const std::vector<engine::RectTransform*>& items);
  void LayoutHorizontal(engine::RectTransform& container, const std::vector<engine::RectTransform*>& items);
};

}  // namespace Tern_Library::Common
