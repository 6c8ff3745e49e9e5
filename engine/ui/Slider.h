#pragma once
// A slider: a value between a minimum and a maximum, optionally whole numbers, set by pressing
// and dragging along it. The fill rectangle and the handle follow the value.
#include "engine/core/ListenerList.h"
#include "engine/scene/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start of its parent to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value inside its parent; dragging starts from where it was grabbed.
  Ref<RectTransform> handleRect;
  ListenerList<float> onValueChanged;
  /// Calls wired in the scene ("onValueChanged"); a call without an argument gets the value.
  std::vector<PersistentCall> valueCalls;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("direction", direction);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("onValueChanged", valueCalls);
  }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  /// Sets the value, clamped to the range and rounded when whole numbers; listeners hear
  /// changes. A value that is not a number is ignored.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  /// The range; the value is clamped into it (listeners hear when that changes it).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  RectTransform* DragArea() const;
  int axis() const;
  bool reversed() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vec2 grabOffset_{0, 0};
};

}  // namespace engine
