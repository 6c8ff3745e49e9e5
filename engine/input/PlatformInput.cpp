/*
 * Passes window events on to the input service after converting units and numbering. Mouse, wheel,
 * key and text events go to the tap first, which may keep them; fingers and controllers bypass it.
 * Presses the tap kept are remembered in bitsets so that their releases stop here too, and
 * FocusLost clears those together with the fingers.
 */
#include "engine/input/PlatformInput.h"

#include <algorithm>

#include "engine/app/Device.h"
#include "engine/input/Input.h"

namespace engine {

void PlatformInput::MouseMotion(Vec2 points, Vec2 relativePoints, bool fromTouch) {
  if (fromTouch) return;
  // Remembered so that MouseButton can tell whether the pointer has moved since.
  mouse_ = ToPixels(points);
  if (tap_) tap_->TapMouseMove(mouse_);
  input_.InjectMouseMove(mouse_, ToPixels(relativePoints));
}

void PlatformInput::MouseButton(int button, bool down, Vec2 points, bool fromTouch) {
  if (fromTouch) return;
  // Qualified because inside this class the plain name means the method.
  engine::MouseButton b;
  // The platform counts middle before right and the enum does the reverse, so a cast would swap
  // them.
  switch (button) {
    case 1:
      b = engine::MouseButton::Left;
      break;
    case 2:
      b = engine::MouseButton::Middle;
      break;
    case 3:
      b = engine::MouseButton::Right;
      break;
    default:
      return;
  }
  // The press happens where the button event says, even when no motion came before it.
  if (const Vec2 at = ToPixels(points); at != mouse_) {
    mouse_ = at;
    if (tap_) tap_->TapMouseMove(at);
    input_.InjectMouseMove(at);
  }
  const auto i = static_cast<size_t>(b);
  const bool kept = tap_ && tap_->TapMouseButton(b, down);
  if (down && kept) {
    tappedButtons_[i] = true;
    return;
  }
  // The tap's answer does not count for a release; only the remembered press decides, even if the
  // tap has been removed since.
  if (!down && tappedButtons_[i]) {
    tappedButtons_[i] = false;
    return;
  }
  input_.InjectMouseButton(b, down);
}

void PlatformInput::MouseWheel(Vec2 steps, bool flipped, bool fromTouch) {
  if (fromTouch) return;
  // Turned before the tap sees it, so tap and game get the same direction.
  if (flipped) steps = -steps;
  if (tap_ && tap_->TapWheel(steps)) return;
  input_.InjectMouseWheel(steps);
}

void PlatformInput::KeyEvent(int usage, bool down) {
  const Key key = KeyFromUsbUsage(usage);
  if (key == Key::None) return;
  const auto i = static_cast<size_t>(key);
  const bool kept = tap_ && tap_->TapKey(key, down);
  if (down && kept) {
    tappedKeys_[i] = true;
    return;
  }
  // Same rule as for mouse buttons: a kept press takes its release with it.
  if (!down && tappedKeys_[i]) {
    tappedKeys_[i] = false;
    return;
  }
  input_.InjectKey(key, down);
}

void PlatformInput::TextInput(std::string_view utf8) {
  if (tap_ && tap_->TapText(utf8)) return;
  input_.InjectText(utf8);
}

Vec2 PlatformInput::FingerPixels(Vec2 normalized) const {
  // Keeps a finger reported outside the window on its edge. On a 1920 by 1080 screen, (0.5, 0.25)
  // becomes (960, 270).
  normalized = glm::clamp(normalized, Vec2(0), Vec2(1));
  return normalized * Vec2(static_cast<float>(device_.screenWidth), static_cast<float>(device_.screenHeight));
}

int PlatformInput::FingerId(int64_t touch, int64_t finger) const {
  for (const auto& f : fingers_)
    if (f.touch == touch && f.finger == finger) return f.id;
  return -1;
}

void PlatformInput::FingerDown(int64_t touch, int64_t finger, Vec2 normalized) {
  device_.hasTouchScreen = true;
  int id = FingerId(touch, finger);
  // A second down for a known finger reuses its id. With 0, 1 and 2 down, lifting 1 makes 1 the
  // next id given.
  if (id < 0) {
    // The lowest free id, so the first finger is always 0 as on a phone.
    id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const TouchFinger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touch, finger, id});
  }
  input_.InjectPointerDown(id, FingerPixels(normalized));
}

void PlatformInput::FingerMotion(int64_t touch, int64_t finger, Vec2 normalized) {
  if (const int id = FingerId(touch, finger); id >= 0) input_.InjectPointerMove(id, FingerPixels(normalized));
}

void PlatformInput::FingerUp(int64_t touch, int64_t finger, Vec2 normalized) {
  const int id = FingerId(touch, finger);
  // Fingers forgotten by FocusLost end here when they lift later.
  if (id < 0) return;
  input_.InjectPointerUp(id, FingerPixels(normalized));
  std::erase_if(fingers_, [id](const TouchFinger& f) { return f.id == id; });
}

void PlatformInput::ControllerAdded(int instance) {
  const bool first = controllers_.empty();
  // Only the first controller announces a connection, and a repeated id inserts nothing.
  if (controllers_.insert(instance).second && first) input_.InjectGamepadConnected(true);
}

void PlatformInput::ControllerRemoved(int instance) {
  if (controllers_.erase(instance) && controllers_.empty()) input_.InjectGamepadConnected(false);
}

void PlatformInput::ControllerAxis(GamepadAxis axis, int value) {
  // The clamp is for the negative end: -32768 / 32767 is slightly below -1.
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  input_.InjectGamepadAxis(axis, v);
}

void PlatformInput::ControllerButton(GamepadButton button, bool down) {
  input_.InjectGamepadButton(button, down);
}

void PlatformInput::FocusLost() {
  // The input service cancels the pointers and lets keys and buttons go; ours go with them.
  fingers_.clear();
  // A bit left set would swallow the release of a later press that did reach the game.
  tappedButtons_.reset();
  tappedKeys_.reset();
  input_.InjectFocusLost();
}

}  // namespace engine
