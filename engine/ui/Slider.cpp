/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag becomes a share of the drag area in UpdateDrag, then a value in SetNormalizedValue. That
 * path and the setters all end in Set, which clamps, stores, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Clamp(float value) const {
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  // Halves go to the even neighbour, as the rest of the game rounds.
  if (wholeNumbers_) value = std::nearbyint(value);
  // Rounding can leave a fractional range, so the range has the last word: in 0.5..2.5, 0.5 rounds
  // to 0 and comes back as 0.5.
  return std::clamp(value, lo, hi);
}

void Slider::Set(float value, bool notify) {
  if (!std::isfinite(value)) return;
  const float v = Clamp(value);
  if (v == value_) {
    // An unchanged value can still need a redraw: 5 in 0..10 sits at 0.5, but at 0.25 once the
    // maximum is 20.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) {
    onValueChanged.Invoke(value_);
    InvokeAll(valueCalls, Json(value_));
  }
}

void Slider::SetMinValue(float value) {
  if (!std::isfinite(value)) return;
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  if (!std::isfinite(value)) return;
  maxValue_ = value;
  Set(value_, true);
}

// Both ends change before the one clamp. Going from 0..10 to 20..30 with value 5, listeners hear
// 20 once; SetMinValue then SetMaxValue would report 10 first.
void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  minValue_ = min;
  maxValue_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A range given backwards still works: 2.5 between 10 and 0 gives -7.5
  // / -10 = 0.75.
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
  Selectable::Awake();
  // Designer data may hold a value outside its range.
  if (!std::isfinite(minValue_)) minValue_ = 0;
  if (!std::isfinite(maxValue_)) maxValue_ = 1;
  // Stored directly rather than through Set, so loading notifies no listener; OnEnable does the
  // first redraw.
  value_ = std::isfinite(value_) ? Clamp(value_) : Clamp(minValue_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Writes only the anchors on the slider's axis. At 0.25 the fill spans 0..0.25 and the handle sits
// at 0.25; reversed, they are 0.75..1 and 0.75.
void Slider::UpdateVisuals() {
  const int a = axis();
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 mn = fill->anchorMin, mx = fill->anchorMax;
    if (reversed()) {
      mn[a] = 1 - t;
      mx[a] = 1;
    } else {
      mn[a] = 0;
      mx[a] = t;
    }
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* handle = handleRect.get()) {
    if (reversed()) t = 1 - t;
    handle->anchorMin[a] = handle->anchorMax[a] = t;
  }
}

// The handle's parent comes first because the handle's anchors are shares of that rectangle, so
// pointer and handle use the same scale.
RectTransform* Slider::DragArea() const {
  if (RectTransform* h = handleRect.get(); h && h->node().parent())
    if (auto* area = h->node().parent()->GetComponent<RectTransform>()) return area;
  if (RectTransform* f = fillRect.get(); f && f->node().parent())
    if (auto* area = f->node().parent()->GetComponent<RectTransform>()) return area;
  return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Cleared on each press, or the offset of an earlier handle grab would shift a jump to the
  // pressed point.
  grabOffset_ = Vec2(0);
  // Grabbing the handle keeps it under the finger; pressing elsewhere jumps to the point.
  if (RectTransform* h = handleRect.get(); h && h->ContainsScreenPoint(data.position)) {
    Vec2 local;
    if (h->ScreenToLocal(data.position, local)) grabOffset_ = local - h->rect().center();
    return;
  }
  UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = DragArea();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenToLocal(data.position, local)) return;
  const UiRect r = area->rect();
  const int a = axis();
  if (r.size()[a] <= 0) return;
  // With an area 200 wide starting at -100, a pointer at 60 and a grab offset of 10 give (60 - 10
  // + 100) / 200 = 0.75. Past the ends, SetNormalizedValue clamps the result.
  float t = (local[a] - grabOffset_[a] - r.min[a]) / r.size()[a];
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

}  // namespace engine
