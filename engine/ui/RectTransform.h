#pragma once
// The rectangle of a UI node: anchors in the parent's rectangle, a pivot, an anchored position
// and a size delta, as in the usual retained UI model. Canvas units have their origin at the
// canvas's bottom-left with y up; screen pixels have their origin at the top-left with y down.
// The node's local scale and its rotation about Z apply around the pivot; its local position is
// not used for placement.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

/// An axis-aligned rectangle by its corners.
struct UiRect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  /// The overlap of two rectangles (empty, with max < min, when they do not meet).
  UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
  bool empty() const { return max.x < min.x || max.y < min.y; }
};

/// A rectangle placed in canvas space: its size, its pivot, and the map from its local
/// coordinates (origin at the pivot) to canvas units.
struct RectFrame {
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  glm::mat3 toCanvas{1};
  /// The rectangle in its own coordinates (origin at the pivot).
  UiRect local() const { return {-pivot * size, (Vec2(1) - pivot) * size}; }
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchors' reference point, in canvas units.
  Vec2 anchoredPosition{0, 0};
  /// The size minus the size spanned by the anchors.
  Vec2 sizeDelta{100, 100};
  /// False keeps the rectangle on its side when the UI reads right to left: a panel placed to
  /// leave something of the world in view (the counter's screen) must not move over it. What is
  /// inside it still mirrors.
  bool followsReadingDirection = true;

  template <class V>
  void VisitFields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("followsReadingDirection", followsReadingDirection);
  }

  /// The frame of the parent rectangle (the canvas, or the screen when outside any canvas).
  RectFrame ParentFrame() const;
  /// This rectangle's frame inside a parent frame.
  RectFrame FrameIn(const RectFrame& parent) const;
  /// This rectangle's frame in its canvas.
  RectFrame frame() const;
  /// The size in canvas units (before scaling).
  Vec2 size() const { return frame().size; }
  /// The rectangle in its own coordinates, origin at the pivot (before scaling).
  UiRect rect() const { return frame().local(); }

  /// Corners in canvas units, in the order bottom-left, top-left, top-right, bottom-right.
  void GetCanvasCorners(Vec2 (&corners)[4]) const;
  /// The same corners in screen pixels.
  void GetScreenCorners(Vec2 (&corners)[4]) const;
  /// The screen-pixel bounds of the corners.
  UiRect screenRect() const;
  /// The rectangle's centre in screen pixels.
  Vec2 screenCenter() const;
  /// Whether a screen point falls inside the (scaled, rotated) rectangle.
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  /// A screen point in this rectangle's own coordinates (origin at the pivot); false when the
  /// rectangle is collapsed and no such point exists.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;

  /// Canvas units to screen pixels of the root canvas (1 outside any canvas).
  float scaleFactor() const;
  /// The nearest canvas on this node or above it, or null.
  Canvas* canvas() const;

  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  /// Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  /// Changes the pivot; with `keepPosition` the rectangle stays where it is on screen.
  void SetPivot(Vec2 newPivot, bool keepPosition = true);
  /// Anchors spanning the whole parent with no margins.
  void Stretch();
  /// The lower-left corner's offset from the lower-left anchor, and the upper-right one's.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
};

/// Canvas units to screen pixels for a screen of `screenHeight` pixels and a canvas scale.
inline Vec2 CanvasToScreen(Vec2 canvasPoint, float scale, float screenHeight) {
  return {canvasPoint.x * scale, screenHeight - canvasPoint.y * scale};
}
inline Vec2 ScreenToCanvas(Vec2 screenPoint, float scale, float screenHeight) {
  return {screenPoint.x / scale, (screenHeight - screenPoint.y) / scale};
}

/// The local map of a node's scale and Z rotation around a point placed at `pivotPosition`.
glm::mat3 UiNodeMatrix(const SceneNode& node, Vec2 pivotPosition);

}  // namespace engine
