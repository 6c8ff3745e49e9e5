/*
 * Turns a held finger, or the input service's move vector when none is held, into a deflection of
 * length 0 to 1. Both sources pass through Shape and end in SetDeflection, which places the handle
 * and reports a release. Pointer events only store the deflection; Update sends onMove, once per
 * frame while it is not zero. The first finger down owns the stick until it lifts, the stick stops
 * being usable or the component is disabled.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Joystick::Awake() {
  input_ = &engine().RequireService<Input>();
}

void Joystick::Start() {
  // The place a floating background returns to after each press.
  if (RectTransform* bg = Background()) backgroundHome_ = bg->anchoredPosition;
  UpdateVisibility();
}

void Joystick::UpdateVisibility() {
  const bool hide = touchOnly && !engine().device().hasTouchScreen;
  // Acts only on a change, so the group's own alpha and raycast setting are saved once and not
  // overwritten with the hidden values.
  if (hide == hidden_) return;
  auto* group = GetComponent<CanvasGroup>();
  if (!group) {
    if (!hide) return;
    group = node().AddComponent<CanvasGroup>();
  }
  if (hide) {
    shownAlpha_ = group->alpha;
    shownBlocksRaycasts_ = group->blocksRaycasts;
    group->alpha = 0;
    group->blocksRaycasts = false;
  } else {
    group->alpha = shownAlpha_;
    group->blocksRaycasts = shownBlocksRaycasts_;
  }
  hidden_ = hide;
}

RectTransform* Joystick::Background() const {
  if (RectTransform* bg = background.get()) return bg;
  return GetComponent<RectTransform>();
}

bool Joystick::Usable() const {
  return isActiveAndEnabled() && CanvasGroup::StateOf(node()).interactable;
}

// The unused axis is dropped before measuring, so movement along it cannot leave the dead zone.
// Longer input is cut to length 1, (3, 4) giving (0.6, 0.8), while shorter input past the dead
// zone is passed on without rescaling.
Vec2 Joystick::Shape(Vec2 raw) const {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return Vec2(0);
  if (axis == JoystickAxis::Horizontal) raw.y = 0;
  if (axis == JoystickAxis::Vertical) raw.x = 0;
  const float len = glm::length(raw);
  if (len <= deadZone || len <= 0) return Vec2(0);
  return len > 1 ? raw / len : raw;
}

void Joystick::SetDeflection(Vec2 value) {
  const bool wasMoving = deflection_ != Vec2(0);
  deflection_ = value;
  if (RectTransform* h = handle.get()) {
    const RectTransform* bg = Background();
    const Vec2 radius = bg ? bg->size() * 0.5f : Vec2(0);
    // With a background 200 wide, a deflection of 0.5 and a handleRange of 0.8, the handle moves
    // 40 units.
    h->anchoredPosition = value * radius * handleRange;
  }
  if (wasMoving && value == Vec2(0)) onRelease.Invoke();
}

void Joystick::FollowPointer(Vec2 screenPoint) {
  RectTransform* bg = Background();
  Vec2 local;
  if (!bg || !bg->ScreenToLocal(screenPoint, local)) return;
  const UiRect r = bg->rect();
  const Vec2 radius = r.size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  // Each axis is divided by its own radius, so the edge of a background that is not square still
  // reads as 1.
  SetDeflection(Shape((local - r.center()) / radius));
}

void Joystick::Update() {
  UpdateVisibility();
  if (fingerDown_) {
    // A stick made unusable during a press lets go here, without waiting for the finger to lift.
    if (!Usable()) {
      fingerDown_ = false;
      SetDeflection(Vec2(0));
    }
  } else {
    const Vec2 wanted = desktopMapping && input_ && Usable() ? Shape(input_->MoveVector()) : Vec2(0);
    if (wanted != deflection_) SetDeflection(wanted);
  }
  if (deflection_ != Vec2(0)) onMove.Invoke(deflection_);
}

void Joystick::OnDisable() {
  fingerDown_ = false;
  if (type == JoystickType::Floating)
    if (RectTransform* bg = Background()) bg->anchoredPosition = backgroundHome_;
  SetDeflection(Vec2(0));
}

void Joystick::OnPointerDown(PointerEventData& data) {
  if (!Usable() || fingerDown_) return;
  fingerDown_ = true;
  fingerId_ = data.pointerId;
  if (type == JoystickType::Floating) {
    // Centre the background under the finger.
    if (RectTransform* bg = Background(); bg && bg != GetComponent<RectTransform>()) {
      Vec2 local;
      if (bg->ScreenToLocal(data.position, local)) {
        const Vec2 shift = local - bg->rect().center();
        // The shift is in the background's own space and anchoredPosition is outside it, so the
        // node's matrix converts it. The third component of 0 leaves out the translation, as a
        // shift is a direction and not a point.
        const glm::mat3 m = UiNodeMatrix(bg->node(), Vec2(0));
        bg->anchoredPosition += Vec2(m * Vec3(shift, 0));
      }
    }
  }
  // Comes after the move, so the offset is measured from the background's new centre.
  FollowPointer(data.position);
}

void Joystick::OnDrag(PointerEventData& data) {
  if (fingerDown_ && data.pointerId == fingerId_ && Usable()) FollowPointer(data.position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
  if (!fingerDown_ || data.pointerId != fingerId_) return;
  fingerDown_ = false;
  if (type == JoystickType::Floating)
    if (RectTransform* bg = Background()) bg->anchoredPosition = backgroundHome_;
  SetDeflection(Vec2(0));
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) {
  // Small movements should steer at once instead of waiting for a drag to be recognised.
  data.useDragThreshold = false;
}

}  // namespace engine
