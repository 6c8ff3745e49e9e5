#pragma once
// A scroll list: the content rectangle moves inside a viewport by dragging (with inertia) and by
// the mouse wheel, kept inside the viewport when clamped. The normalized position is 0..1 on
// each axis: 0 at the left and at the bottom, 1 at the right and at the top.
#include "engine/core/ListenerList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  /// The visible area; the node's own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Clamped;
  bool inertia = true;
  /// The share of the velocity left after one second.
  float decelerationRate = 0.135f;
  /// Canvas units per wheel step.
  float scrollSensitivity = 30;
  ListenerList<Vec2> onValueChanged;

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
  }

  Vec2 normalizedPosition() const;
  /// Moves the content to a normalized position, clamped to 0..1 (axes that have nothing to
  /// scroll stay put).
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  /// Content velocity in canvas units per second.
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool dragging() const { return dragging_; }

  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 private:
  struct Bounds {
    UiRect view;
    UiRect content;
  };
  RectTransform* View() const;
  /// Viewport and content in the viewport's coordinates; content grown to the view's size where
  /// it is smaller, around its pivot.
  bool GetBounds(Bounds& b) const;
  /// How far the content must move to be inside the view again.
  Vec2 OutOfBounds(const Bounds& b, Vec2 move) const;
  /// Moves the content by `delta` (viewport units) on the scrolling axes.
  void MoveContent(Vec2 delta);
  bool PointerInView(Vec2 screen, Vec2& local) const;
  /// Listeners hear of moves from the position before the first change on.
  void BeginChange();
  void EndChange();

  Vec2 velocity_{0, 0};
  bool dragging_ = false;
  int dragPointer_ = 0;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 lastPosition_{0, 0};
  Vec2 lastNormalized_{0, 0};
  bool tracked_ = false;
};

}  // namespace engine
