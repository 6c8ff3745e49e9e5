#pragma once
// The base of layout groups: they place their active children (those with a rectangle) inside
// their own rectangle less the padding, aligned by childAlignment, and report the size the
// children need for a content size fitter. Placed children are anchored to the top-left.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

/// Space kept free inside a rectangle's edges, in canvas units.
struct RectPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  template <class V>
  void VisitFields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
  Vec2 total() const { return {left + right, top + bottom}; }
};

class LayoutGroup : public Component {
 public:
  RectPadding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The size the children need, padding included.
  virtual Vec2 PreferredSize() const = 0;
  /// Places the children in the current rectangle.
  virtual void SetChildren() = 0;

 protected:
  template <class V>
  void VisitLayoutFields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }
  /// The active children that have a rectangle, in sibling order (reversed when asked). The list
  /// is this group's own buffer, refilled by each call: layout runs every frame.
  const std::vector<RectTransform*>& LayoutChildren(bool reversed = false) const;
  /// The inner size: the rectangle less the padding (never negative).
  Vec2 InnerSize() const;
  /// Puts `child` with its top-left corner `topLeft` (from the rectangle's top-left, y down) and
  /// the given size.
  static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);

 private:
  mutable std::vector<RectTransform*> children_;
};

}  // namespace engine
