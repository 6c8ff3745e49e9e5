#pragma once
// What the input service knows of one pointer (a touch, the mouse's left button, the gamepad's
// tap button) and of one finger of the world gestures. Positions are screen pixels with the
// origin at the top-left and y pointing down, as the platform reports them.
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// Ids of the pointers the desktop mapping makes; touches use their own ids (0 and up).
inline constexpr int kMousePointerId = -1;
inline constexpr int kGamepadPointerId = -2;
/// Look-only fingers: the captured mouse and the gamepad's right stick. They never reach the UI.
inline constexpr int kMouseLookFingerId = -3;
inline constexpr int kGamepadLookFingerId = -4;
/// The pointer the UI test helpers tap with.
inline constexpr int kTestPointerId = 1000;
/// The pointer id of clicks made by a button's keyboard shortcut.
inline constexpr int kShortcutPointerId = -5;

/// One pointer as of this frame.
struct Pointer {
  int id = 0;
  Vec2 position{0, 0};
  /// Movement during this frame.
  Vec2 delta{0, 0};
  Vec2 startPosition{0, 0};
  PointerPhase phase = PointerPhase::Began;
  /// The pointer went down this frame (it may also have ended in the same frame).
  bool began = false;
  /// The UI took the pointer when it went down; the world gestures never see it.
  bool overUI = false;
  /// Real seconds since the pointer went down.
  double startTime = 0;
};

/// A finger of the world gestures: a pointer no widget took, or a look-only finger.
struct Finger {
  int id = 0;
  Vec2 position{0, 0};
  /// Movement since the previous event of this finger.
  Vec2 delta{0, 0};
  Vec2 startPosition{0, 0};
  /// Real seconds since the finger went down.
  float age = 0;
};

}  // namespace engine
