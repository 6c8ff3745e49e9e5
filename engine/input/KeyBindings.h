#pragma once
// The player's choice of keys. The game names its key actions with the key each has by default
// (its buttons' shortcuts and the walking keys are written with those keys); a binding moves an
// action to another key. Input then reads a pressed key as the default key of the action bound
// to it, so everything downstream keeps speaking of default keys; a default key whose action has
// moved away does nothing. No key serves two actions, and the keys the window and the panels
// need for themselves (Esc, the function keys, the digits and the amount keys of the card
// terminal, Backspace) cannot be taken.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

class KeyBindings {
 public:
  struct Action {
    std::string name;
    /// The localisation key of the action's name shown to the player.
    std::string text;
    Key defaultKey = Key::None;
    Key key = Key::None;
  };

  enum class BindResult { Bound, Unchanged, InUse, Reserved, UnknownAction };

  /// Adds an action at its default key; false (nothing added) when the name or the default key
  /// is taken already, or the key is None or reserved.
  bool Define(std::string name, std::string text, Key defaultKey);
  const std::vector<Action>& actions() const { return actions_; }
  const Action* Find(std::string_view name) const;

  /// Moves `action` to `key`. InUse names the action that holds the key in `holder`.
  BindResult Bind(std::string_view action, Key key, const Action** holder = nullptr);
  /// Every action back on its default key.
  void ResetAll();

  /// The key the game sees when `pressed` goes down: the default key of the action bound to it,
  /// `pressed` itself when no action involves it, None when its action has moved to another key.
  Key GameKey(Key pressed) const;
  /// The key the player presses for the game's key `gameKey` (what a key cap shows).
  Key PressedKey(Key gameKey) const;

  /// Keys no action may take.
  static bool IsReserved(Key key);

 private:
  std::vector<Action> actions_;
};

}  // namespace engine
