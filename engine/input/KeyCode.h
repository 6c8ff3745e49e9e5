#pragma once
// Our own key codes, independent of the platform layer, which translates its scan codes into
// these.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint16_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Period,
  Comma,
  Slash,
  Backslash,
  Semicolon,
  Apostrophe,
  LeftBracket,
  RightBracket,
  Grave,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  KeypadPeriod,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

/// Gamepad sticks and triggers; sticks read -1..1 with +x right and +y down, triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Gamepad buttons by position (South is A on most pads).
enum class GamepadButton : uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

/// The key's name as written in settings ("W", "Tab", "Left"); empty for None.
std::string_view KeyName(Key key);
/// The key with this name (case-insensitive), or None.
Key KeyFromName(std::string_view name);
/// The key at a USB HID keyboard usage (the scan codes platforms report: 4 is A, 41 Escape),
/// or None for keys the game has no code for.
Key KeyFromUsbUsage(int usage);

}  // namespace engine
