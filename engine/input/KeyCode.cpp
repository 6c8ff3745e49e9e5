#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Enter", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Period", "Comma", "Slash", "Backslash", "Semicolon", "Apostrophe", "LeftBracket",
    "RightBracket", "Grave",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPeriod", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(kNames[static_cast<size_t>(Key::F12)] == "F12", "key names follow the enum");
static_assert(kNames[static_cast<size_t>(Key::Grave)] == "Grave", "key names follow the enum");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (size_t i = 1; i < kNames.size(); ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  return Key::None;
}

}  // namespace engine
