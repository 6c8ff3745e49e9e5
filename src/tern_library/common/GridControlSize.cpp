/*
 * Places child rectangles on a grid, using anchors across a line and offsets along the direction
 * of growth. ResetAllItems collects the items and passes them to the vertical or horizontal
 * layout, which mirror each other with the axes swapped. Both share the index helpers that find an
 * item's line, its place in that line and the start of a centred last line. Nothing here reacts to
 * changes, so ResetAllItems has to be called again after children or settings change.
 */
#include "src/tern_library/common/GridControlSize.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"

namespace Tern_Library::Common {

using engine::RectTransform;
using engine::Vec2;

namespace {

// Where a line of `n` items starts and how far apart they sit, in anchor units. `extent` is the
// parent's length along the line minus the content setting; `item` the item's length.
void LineAnchors(int n, float margin, float item, float extent, float& start, float& space) {
  // This branch also keeps n = 1 away from the division by n - 1 below.
  if (n < 2) {
    start = 0.5f;
    space = 0;
    return;
  }
  // A zero extent would turn every anchor into infinity; the items then start at the margin.
  start = margin + (extent != 0 ? item * 0.5f / extent : 0.0f);
  // Spreads the items evenly between equal margins: n 3, margin 0, item 100 and extent 500 give
  // start 0.1 and space 0.4, so the anchors are 0.1, 0.5 and 0.9.
  space = (1 - 2 * start) / static_cast<float>(n - 1);
}

int LastLine(int n, int count) {
  if (n == 0) return 0;
  if (n == -1) return 1 - count;
  return (count - 1) / n;
}

// The start of the last line: centred on its own item count.
float LastLineStart(int n, int count, float space) {
  // k is 0 when the last line is exactly full, and m then falls back to n. With 5 items, 3 a line
  // and space 0.4, m is 2 and the start is 0.3, so the two items sit at 0.3 and 0.7.
  const int k = n == 0 ? count : n == -1 ? 0 : count % n;
  const int m = k == 0 ? n : k;
  return m < 2 ? 0.5f : 0.5f - space * static_cast<float>(m - 1) * 0.5f;
}

int LineOf(int n, int i) {
  return n == 0 ? 0 : n == -1 ? -i : i / n;
}
int PlaceInLine(int n, int i) {
  return n == 0 ? i : n == -1 ? 0 : i % n;
}

}  // namespace

Vec2 GridControlSize::ParentSize() const {
  if (const RectTransform* p = mainParent.get()) return p->size();
  if (const RectTransform* own = GetComponent<RectTransform>()) return own->ParentFrame().size;
  return Vec2(0);
}

void GridControlSize::ResetAllItems() {
  RectTransform* container = GetComponent<RectTransform>();
  if (!container) {
    engine::LogError("GridControlSize on \"{}\" needs a RectTransform", node().path());
    return;
  }
  // Child order becomes grid order, and a skipped child leaves no empty cell.
  std::vector<RectTransform*> items;
  for (size_t c = 0; c < node().childCount(); ++c)
    if (engine::SceneNode* child = node().child(c); child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);
  if (isVertical)
    LayoutVertical(*container, items);
  else
    LayoutHorizontal(*container, items);
}

void GridControlSize::LayoutVertical(RectTransform& container, const std::vector<RectTransform*>& items) {
  // With the pivot and both anchors on the top edge, a change of height moves only the bottom
  // edge.
  container.pivot = Vec2(0.5f, 1);
  container.anchorMin = Vec2(0, 1);
  container.anchorMax = Vec2(1, 1);
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    container.sizeDelta = Vec2(0);
    return;
  }
  const float parentWidth = ParentSize().x;
  // The anchors span the parent's width, so sizeDelta is a difference: a constant width of 600 in
  // a parent of 800 becomes -200.
  realWidth = isConstWidth ? widthOfContent - parentWidth : widthOfContent;
  const int n = numberOfItemInRow;
  LineAnchors(n, marginAnchor, widthItem, parentWidth - widthOfContent, anchorsLeft, anchorsSpace);
  lastRow = LastLine(n, count);
  anchorsLeftLastRow = LastLineStart(n, count, anchorsSpace);
  for (int i = 0; i < count; ++i) {
    const int row = LineOf(n, i), column = PlaceInLine(n, i);
    // Rewritten for each item, so the last item's row decides the height: 3 rows of 100 with
    // spacing 10 and distances of 5 give 110 * 3 - 10 + 5 + 5 = 330.
    container.sizeDelta = Vec2(realWidth, (static_cast<float>(spaceOfRow) + heightItem) * static_cast<float>(row + 1) -
                                              static_cast<float>(spaceOfRow) + static_cast<float>(topDistance) +
                                              static_cast<float>(botDistance));
    const float base = isAlignmentCenter && row == lastRow ? anchorsLeftLastRow : anchorsLeft;
    const float x = anchorsSpace * static_cast<float>(column) + base;
    RectTransform& item = *items[static_cast<size_t>(i)];
    item.anchorMin = item.anchorMax = Vec2(x, 1);
    // Measured down from the top edge: row 1 with height 100, spacing 10 and top distance 5 gives
    // -50 - 110 - 5 = -165.
    item.anchoredPosition =
        Vec2(0, -heightItem * 0.5f - (heightItem + static_cast<float>(spaceOfRow)) * static_cast<float>(row) -
                    static_cast<float>(topDistance));
  }
}

void GridControlSize::LayoutHorizontal(RectTransform& container, const std::vector<RectTransform*>& items) {
  // The pivot and anchors sit on the left edge, so a change of width moves only the right edge.
  container.pivot = Vec2(0, 0.5f);
  container.anchorMin = Vec2(0, 0);
  container.anchorMax = Vec2(0, 1);
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    container.sizeDelta = Vec2(0);
    return;
  }
  const float parentHeight = ParentSize().y;
  realHeigh = isConstHeigh ? heighOfContent - parentHeight : heighOfContent;
  const int n = numberOfItemInCol;
  LineAnchors(n, marginAnchor, heightItem, parentHeight - heighOfContent, anchorsTop, anchorsSpace);
  lastCol = LastLine(n, count);
  anchorsTopLastCol = LastLineStart(n, count, anchorsSpace);
  for (int i = 0; i < count; ++i) {
    const int column = LineOf(n, i), row = PlaceInLine(n, i);
    container.sizeDelta =
        Vec2((static_cast<float>(spaceOfCol) + widthItem) * static_cast<float>(column + 1) -
                 static_cast<float>(spaceOfCol) + static_cast<float>(leftDistance) + static_cast<float>(rightDistance),
             realHeigh);
    const float base = isAlignmentCenter && column == lastCol ? anchorsTopLastCol : anchorsTop;
    // Anchors count upwards from the bottom, so the value is flipped to put row 0 at the top: a
    // start of 0.1 becomes 0.9.
    const float y = 1 - (anchorsSpace * static_cast<float>(row) + base);
    RectTransform& item = *items[static_cast<size_t>(i)];
    item.anchorMin = item.anchorMax = Vec2(0, y);
    item.anchoredPosition =
        Vec2(widthItem * 0.5f + (widthItem + static_cast<float>(spaceOfCol)) * static_cast<float>(column) +
                 static_cast<float>(leftDistance),
             0);
  }
}

}  // namespace Tern_Library::Common
