/*
 * Converts keys to and from their setting names and turns USB keyboard usages into key codes.
 * KeyName and KeyFromName share one name table indexed by the enum's value, so table and enum must
 * change together. KeyFromUsbUsage uses arithmetic where the usages and the enum run in the same
 * order, and a switch for the rest.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The position in the table is the key's numeric value: the empty string stands for None, and
// digits are named "0" to "9" without a prefix.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Space",
    "Enter",
    "Escape",
    "Backspace",
    "Tab",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Left",
    "Right",
    "Up",
    "Down",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Minus",
    "Equals",
    "Period",
    "Comma",
    "Slash",
    "Backslash",
    "Semicolon",
    "Apostrophe",
    "LeftBracket",
    "RightBracket",
    "Grave",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "KeypadPeriod",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};
// F12 is the last key, so a name left out of the table moves it from its place and the build
// stops. Names exchanged between the checked places are not noticed.
static_assert(kNames[static_cast<size_t>(Key::F12)] == "F12", "key names follow the enum");
static_assert(kNames[static_cast<size_t>(Key::Grave)] == "Grave", "key names follow the enum");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because std::tolower is undefined for a negative char other than EOF, which a
  // non-ASCII byte can be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  // The bounds check also covers Key::Count, which has no entry.
  const auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

Key KeyFromUsbUsage(int usage) {
  // Usage page 7: letters, then digits 1..9 and 0, then editing keys, function keys,
  // navigation, the keypad; modifiers sit at 224 and up.
  if (usage >= 4 && usage <= 29) return static_cast<Key>(static_cast<int>(Key::A) + usage - 4);
  // Usage 30 is 1 and 38 is 9. Zero follows at 39, while the enum puts Digit0 before Digit1, so it
  // needs its own case.
  if (usage >= 30 && usage <= 38) return static_cast<Key>(static_cast<int>(Key::Digit1) + usage - 30);
  if (usage >= 58 && usage <= 69) return static_cast<Key>(static_cast<int>(Key::F1) + usage - 58);
  // Keypad digits likewise start at 1: 89 gives Keypad1, 97 gives Keypad9, and zero is handled at
  // 98.
  if (usage >= 89 && usage <= 97) return static_cast<Key>(static_cast<int>(Key::Keypad1) + usage - 89);
  switch (usage) {
    case 39:
      return Key::Digit0;
    case 40:
      return Key::Enter;
    case 41:
      return Key::Escape;
    case 42:
      return Key::Backspace;
    case 43:
      return Key::Tab;
    case 44:
      return Key::Space;
    case 45:
      return Key::Minus;
    case 46:
      return Key::Equals;
    case 47:
      return Key::LeftBracket;
    case 48:
      return Key::RightBracket;
    case 49:
    case 50:
      return Key::Backslash;  // 50: the same key on ISO keyboards
    case 51:
      return Key::Semicolon;
    case 52:
      return Key::Apostrophe;
    case 53:
      return Key::Grave;
    case 54:
      return Key::Comma;
    case 55:
      return Key::Period;
    case 56:
      return Key::Slash;
    case 73:
      return Key::Insert;
    case 74:
      return Key::Home;
    case 75:
      return Key::PageUp;
    case 76:
      return Key::Delete;
    case 77:
      return Key::End;
    case 78:
      return Key::PageDown;
    case 79:
      // The usages run Right, Left, Down, Up, but the enum runs Left, Right, Up, Down, so an
      // offset would give the wrong arrow.
      return Key::Right;
    case 80:
      return Key::Left;
    case 81:
      return Key::Down;
    case 82:
      return Key::Up;
    case 84:
      return Key::KeypadDivide;
    case 85:
      return Key::KeypadMultiply;
    case 86:
      return Key::KeypadMinus;
    case 87:
      return Key::KeypadPlus;
    case 88:
      return Key::KeypadEnter;
    case 98:
      return Key::Keypad0;
    case 99:
      return Key::KeypadPeriod;
    case 224:
      return Key::LeftControl;
    case 225:
      return Key::LeftShift;
    case 226:
      return Key::LeftAlt;
    case 228:
      return Key::RightControl;
    case 229:
      return Key::RightShift;
    case 230:
      return Key::RightAlt;
    default:
      // Usages without a code end here, such as 57 (Caps Lock) or 227 (the left GUI key).
      return Key::None;
  }
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // Starts past None's empty name, so the index found is the value of a real key.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  return Key::None;
}

}  // namespace engine
