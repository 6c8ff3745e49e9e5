/*
 * Moves a content rectangle behind a viewport by drag, wheel and inertia. Bounds are measured in
 * the viewport's own coordinates; each input forms a wanted move, OutOfBounds adds the correction
 * that keeps the edges covered, and MoveContent converts the sum to the content parent's units.
 * BeginChange and EndChange surround the moves so that listeners hear of a changed normalized
 * position. LateUpdate glides the content after a drag, or measures its speed during one, using
 * the position saved at the end of the previous update.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/app/Time.h"

namespace engine {

namespace {

// The zero third component leaves out the translation: this maps distances, not points.
Vec2 Linear(const glm::mat3& m, Vec2 v) {
  return Vec2(m * Vec3(v, 0));
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& b) const {
  RectTransform* view = View();
  RectTransform* c = content.get();
  if (!view || !c) return false;
  const RectFrame viewFrame = view->frame();
  if (std::abs(glm::determinant(viewFrame.toCanvas)) < 1e-12f) return false;
  const glm::mat3 toView = glm::inverse(viewFrame.toCanvas);
  b.view = viewFrame.local();
  Vec2 corners[4];
  c->GetCanvasCorners(corners);
  Vec2 first = Vec2(toView * Vec3(corners[0], 1));
  b.content = {first, first};
  for (const Vec2& corner : corners) {
    const Vec2 p = Vec2(toView * Vec3(corner, 1));
    b.content.min = glm::min(b.content.min, p);
    b.content.max = glm::max(b.content.max, p);
  }
  // Content smaller than the view is treated as the view's size, placed by its pivot.
  for (int a = 0; a < 2; ++a) {
    // For a view of 100, content of 60 and pivot 1, min drops by 40 and max stays, so short
    // content rests against the top and has nowhere to scroll.
    const float excess = b.view.size()[a] - b.content.size()[a];
    if (excess > 0) {
      b.content.min[a] -= excess * c->pivot[a];
      b.content.max[a] += excess * (1 - c->pivot[a]);
    }
  }
  return true;
}

Vec2 ScrollRect::OutOfBounds(const Bounds& b, Vec2 move) const {
  Vec2 offset(0);
  if (movementType == ScrollMovement::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // Returns the correction to add to the move. With a view of 0 to 100 and content of -50 to
    // 150, a move of 60 would put min at 10, so the offset is -10. GetBounds makes the content at
    // least as large as the view, so a gap cannot open at both ends.
    const float mn = b.content.min[a] + move[a], mx = b.content.max[a] + move[a];
    if (mn > b.view.min[a])
      offset[a] = b.view.min[a] - mn;
    else if (mx < b.view.max[a])
      offset[a] = b.view.max[a] - mx;
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* c = content.get();
  RectTransform* view = View();
  if (!c || !view || delta == Vec2(0)) return;
  // Viewport units to the units of the content's parent.
  const glm::mat3 viewToCanvas = view->frame().toCanvas;
  const glm::mat3 parentToCanvas = c->ParentFrame().toCanvas;
  if (std::abs(glm::determinant(parentToCanvas)) < 1e-12f) return;
  c->anchoredPosition += Linear(glm::inverse(parentToCanvas), Linear(viewToCanvas, delta));
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return Vec2(0);
  Vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    const float hidden = b.content.size()[a] - b.view.size()[a];
    // 0 shows the content's left or bottom end and 1 its right or top end. A view of 0 to 100 over
    // content of -50 to 150 hides 100 and gives 0.5; an axis with nothing hidden reports 0.
    out[a] = hidden > 1e-4f ? (b.view.min[a] - b.content.min[a]) / hidden : 0.0f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Bounds b;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !GetBounds(b)) return;
  position = glm::clamp(position, Vec2(0), Vec2(1));
  Vec2 delta(0);
  for (int a = 0; a < 2; ++a) {
    const float hidden = b.content.size()[a] - b.view.size()[a];
    // Solves normalizedPosition's formula for the content's min and subtracts where it is now.
    if (hidden > 1e-4f) delta[a] = (b.view.min[a] - position[a] * hidden) - b.content.min[a];
  }
  BeginChange();
  MoveContent(delta);
  velocity_ = Vec2(0);
  EndChange();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::BeginChange() {
  // The baseline is read once. Later calls keep the last reported value, so a shift between calls,
  // such as from resized content, is still reported by the next EndChange.
  if (tracked_) return;
  tracked_ = true;
  lastNormalized_ = normalizedPosition();
}

void ScrollRect::EndChange() {
  const Vec2 now = normalizedPosition();
  if (now == lastNormalized_) return;
  // Stored before the event, so a handler that scrolls again is compared with the new position.
  lastNormalized_ = now;
  onValueChanged.Invoke(now);
}

bool ScrollRect::PointerInView(Vec2 screen, Vec2& local) const {
  RectTransform* view = View();
  return view && view->ScreenToLocal(screen, local);
}

void ScrollRect::OnDisable() {
  // A drag left set here would make OnBeginDrag refuse new drags once the component is enabled
  // again.
  dragging_ = false;
  velocity_ = Vec2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  // A press catches a gliding list at once, before any drag begins.
  velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content || dragging_) return;
  // From where the finger went down, so the list follows it exactly despite the drag threshold.
  if (!PointerInView(data.pressPosition, pointerStart_)) return;
  dragging_ = true;
  dragPointer_ = data.pointerId;
  Bounds b;
  contentStart_ = GetBounds(b) ? b.content.min : Vec2(0);
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.pointerId != dragPointer_) return;
  Vec2 local;
  Bounds b;
  if (!PointerInView(data.position, local) || !GetBounds(b)) return;
  BeginChange();
  // Measured from the start of the drag, not summed step by step: a pointer dragged 30 past the
  // limit must come back 30 before the content moves again.
  Vec2 wanted = contentStart_ + (local - pointerStart_);
  Vec2 move = wanted - b.content.min;
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  move += OutOfBounds(b, move);
  MoveContent(move);
  EndChange();
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  // Another finger lifting does not end the drag.
  if (data.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  Vec2 delta = data.scrollDelta;
  // Wheel up shows what lies above: the content moves down.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // A one-axis list takes the stronger wheel axis, so a sideways wheel scrolls a vertical list
    // too: a delta of (3, 1) gives y = 3.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Bounds b;
  if (!GetBounds(b)) return;
  BeginChange();
  Vec2 move = delta * scrollSensitivity;
  move += OutOfBounds(b, move);
  MoveContent(move);
  EndChange();
}

void ScrollRect::LateUpdate() {
  Bounds b;
  if (!GetBounds(b)) return;
  BeginChange();
  const float dt = time().unscaledDeltaTime();
  if (!dragging_) {
    Vec2 move(0);
    if (inertia && velocity_ != Vec2(0) && dt > 0) {
      // The rate is the share of speed kept after one second, so the glide does not depend on
      // frame rate: 0.25 leaves half the speed after half a second.
      velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
      // The decay never quite reaches zero, so speeds under one unit per second are cut off to let
      // the list rest.
      if (std::abs(velocity_.x) < 1) velocity_.x = 0;
      if (std::abs(velocity_.y) < 1) velocity_.y = 0;
      move = velocity_ * dt;
      if (!horizontal) move.x = 0;
      if (!vertical) move.y = 0;
    } else {
      velocity_ = Vec2(0);
    }
    const Vec2 offset = OutOfBounds(b, move);
    // Hitting an end stops the movement along that axis.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    // Applied even at rest, so content that was resized or moved out of range returns to its
    // limits.
    MoveContent(move + offset);
  } else if (inertia && dt > 0) {
    // The content's movement since the last update, in viewport units per second, becomes the
    // glide speed on release.
    const Vec2 measured = (b.content.min - lastPosition_) / dt;
    // Smooths out uneven pointer steps: a 0.02 s frame takes 20% of the new reading, and frames of
    // 0.1 s or more take it whole.
    velocity_ = glm::mix(velocity_, measured, std::min(dt * 10, 1.0f));
  }
  Bounds after;
  // Read again after the move and saved while idle too, so a drag's first measurement has a recent
  // starting point.
  if (GetBounds(after)) lastPosition_ = after.content.min;
  EndChange();
}

}  // namespace engine
