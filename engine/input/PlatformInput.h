#pragma once
// The platform's input events, given as plain values, turned into the input service's
// injections: mouse positions from screen points to pixels (high-DPI windows), the mouse events
// a platform makes up from touches dropped (the touches themselves come as fingers), touch
// fingers from the window's 0..1 coordinates to pixels under small ids of their own (and the
// device then counts as having a touch screen), keys by their USB scan codes, game controllers
// counted as they are plugged in and out, stick values from 16-bit to -1..1. The window's event
// pump calls it; tests call it directly.
#include <array>
#include <bitset>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputTap.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct Device;
class Input;

class PlatformInput {
 public:
  PlatformInput(Input& input, Device& device) : input_(input), device_(device) {}

  /// Pixels per screen point of the window.
  void SetPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1.0f; }
  float pixelScale() const { return pixelScale_; }
  /// Sees every event first (a developer window); null for none. Not owned.
  void SetTap(InputTap* tap) { tap_ = tap; }

  /// The mouse moved to `points` (window points, top-left origin) by `relativePoints`.
  /// `fromTouch`: the platform made the event up from a touch.
  void MouseMotion(Vec2 points, Vec2 relativePoints, bool fromTouch);
  /// `button` in the platform's numbering: 1 left, 2 middle, 3 right; others are ignored.
  void MouseButton(int button, bool down, Vec2 points, bool fromTouch);
  /// Wheel steps, +y away from the player; `flipped` when the platform reports them reversed.
  void MouseWheel(Vec2 steps, bool flipped, bool fromTouch);
  /// A key by its USB HID usage (the platform's scan code); a repeat is a down while held.
  void KeyEvent(int usage, bool down);
  void TextInput(std::string_view utf8);
  /// Finger `finger` of touch device `touch`, at `normalized` (0..1 across the window).
  void FingerDown(int64_t touch, int64_t finger, Vec2 normalized);
  void FingerMotion(int64_t touch, int64_t finger, Vec2 normalized);
  void FingerUp(int64_t touch, int64_t finger, Vec2 normalized);
  /// A game controller with this instance id was plugged in or out.
  void ControllerAdded(int instance);
  void ControllerRemoved(int instance);
  /// A stick or trigger in the platform's range: -32768..32767, triggers 0..32767.
  void ControllerAxis(GamepadAxis axis, int value);
  void ControllerButton(GamepadButton button, bool down);
  /// The window lost the keyboard and mouse: everything held is let go.
  void FocusLost();

  /// Touch fingers down now.
  size_t fingersDown() const { return fingers_.size(); }
  size_t controllers() const { return controllers_.size(); }

 private:
  Vec2 ToPixels(Vec2 points) const { return points * pixelScale_; }
  Vec2 FingerPixels(Vec2 normalized) const;
  /// The pointer id of a finger that is down, or -1.
  int FingerId(int64_t touch, int64_t finger) const;

  Input& input_;
  Device& device_;
  InputTap* tap_ = nullptr;
  float pixelScale_ = 1;
  Vec2 mouse_{-1, -1};
  struct TouchFinger {
    int64_t touch;
    int64_t finger;
    int id;
  };
  std::vector<TouchFinger> fingers_;
  std::set<int> controllers_;
  // Presses the tap kept from the game: their releases stay with it.
  std::bitset<static_cast<size_t>(MouseButton::Count)> tappedButtons_;
  std::bitset<kKeyCount> tappedKeys_;
};

}  // namespace engine
