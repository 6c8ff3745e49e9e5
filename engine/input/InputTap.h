#pragma once
// A listener that sees the platform's input before the game does: a developer window drawn over
// the game feeds itself from it and may keep presses over it from reaching the game. The
// releases that match a kept press are kept too; every other release reaches the game.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputTap {
 public:
  virtual ~InputTap() = default;
  /// The mouse moved to `pixels` (screen pixels, top-left origin); always reaches the game.
  virtual void TapMouseMove(Vec2 pixels) { (void)pixels; }
  /// A mouse button; true keeps a press from the game.
  virtual bool TapMouseButton(MouseButton button, bool down) {
    (void)button;
    (void)down;
    return false;
  }
  /// Wheel steps (+y away from the player); true keeps them from the game.
  virtual bool TapWheel(Vec2 steps) {
    (void)steps;
    return false;
  }
  /// A key; true keeps a press from the game.
  virtual bool TapKey(Key key, bool down) {
    (void)key;
    (void)down;
    return false;
  }
  /// Typed text; true keeps it from the game.
  virtual bool TapText(std::string_view utf8) {
    (void)utf8;
    return false;
  }
};

}  // namespace engine
