/*
 * Translates between the keys a player presses and the default keys the game's actions are written
 * with. Define fills one list of actions, Bind and ResetAll change only the current key in it, and
 * GameKey and PressedKey search it in opposite directions. Define and Bind both refuse a key
 * another action holds, so a lookup by current key has one answer.
 */
#include "engine/input/KeyBindings.h"

#include <algorithm>

namespace engine {

bool KeyBindings::IsReserved(Key key) {
  if (key == Key::None || key >= Key::Count) return true;
  if (key >= Key::Digit0 && key <= Key::Digit9) return true;
  if (key >= Key::Keypad0 && key <= Key::KeypadDivide) return true;
  if (key >= Key::F1 && key <= Key::F12) return true;
  switch (key) {
    case Key::Escape:
    case Key::Backspace:
    case Key::Delete:
    case Key::Period:
    case Key::Minus:
    case Key::Equals:
      return true;
    default:
      return false;
  }
}

bool KeyBindings::Define(std::string name, std::string text, Key defaultKey) {
  if (IsReserved(defaultKey) || Find(name)) return false;
  // Default keys must stay unique too, because PressedKey searches by them and ResetAll restores
  // them all.
  for (const Action& a : actions_)
    if (a.defaultKey == defaultKey || a.key == defaultKey) return false;
  actions_.push_back({std::move(name), std::move(text), defaultKey, defaultKey});
  return true;
}

const KeyBindings::Action* KeyBindings::Find(std::string_view name) const {
  for (const Action& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

KeyBindings::BindResult KeyBindings::Bind(std::string_view action, Key key, const Action** holder) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [action](const Action& a) { return a.name == action; });
  if (it == actions_.end()) return BindResult::UnknownAction;
  // Checked first so that the loop below, which also visits this action, cannot report it as its
  // own holder.
  if (it->key == key) return BindResult::Unchanged;
  if (IsReserved(key)) return BindResult::Reserved;
  for (const Action& other : actions_)
    if (other.key == key) {
      if (holder) *holder = &other;
      return BindResult::InUse;
    }
  it->key = key;
  return BindResult::Bound;
}

void KeyBindings::ResetAll() {
  for (Action& a : actions_) a.key = a.defaultKey;
}

Key KeyBindings::GameKey(Key pressed) const {
  // Current keys come before defaults. With an action moved from E to R, R gives E and E gives
  // None, unless another action now holds E.
  for (const Action& a : actions_)
    if (a.key == pressed) return a.defaultKey;
  for (const Action& a : actions_)
    if (a.defaultKey == pressed) return Key::None;
  return pressed;
}

Key KeyBindings::PressedKey(Key gameKey) const {
  for (const Action& a : actions_)
    if (a.defaultKey == gameKey) return a.key;
  return gameKey;
}

}  // namespace engine
