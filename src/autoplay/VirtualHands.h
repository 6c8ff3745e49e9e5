#pragma once
// The built-in player's hands: everything it does goes through the engine's input as a person's
// would. Walking holds the movement keys (the stick follows them), turning drags a finger held on
// the look side of the screen, world taps put a finger down and up on a screen point, and HUD
// widgets are tapped or held at their centres through the UI event system.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class Engine;
class Input;
class SceneNode;
class UiEventSystem;
}  // namespace engine

namespace Game::Scripts::AutoPlay {

class VirtualHands {
 public:
  // Touch ids of the hands; far from the ids platforms give real touches.
  static constexpr int kLookFingerA = 9101;
  static constexpr int kLookFingerB = 9102;
  static constexpr int kTapFinger = 9103;
  static constexpr int kHoldFinger = 9104;

  explicit VirtualHands(engine::Engine& engine);

  /// Holds the forward key (and a strafe key for -1 or 1) this frame; releases what is not asked.
  void Walk(bool forward, int strafe = 0);
  void StopWalking();
  bool walking() const { return forward_ || strafe_ != 0; }

  /// Turns the view by up to these degrees this frame: a drag of the look finger. `sensitivity`
  /// and the player's degrees per screen width convert degrees to pixels. A finger that would
  /// leave the look side is lifted and put down again, on a spot where a tap would hit nothing.
  void Turn(float yawDegrees, float pitchDegrees, float sensitivity, float yawPerWidth, float pitchPerHeight);
  void LiftLook();

  /// A finger down and up at a screen point, seen by the UI and the world at the next input pass.
  void Tap(engine::Vec2 screenPoint);
  /// Taps a HUD widget now; true when the tap reached it.
  bool Press(engine::SceneNode& widget);
  /// Puts a finger down on a HUD widget and keeps it there until Release.
  void Hold(engine::SceneNode& widget);
  void Release();
  bool holding() const { return holding_; }
  /// Types text into the field with the keyboard, after clearing what it holds.
  void TypeInto(engine::SceneNode& field, const std::string& text);

  /// Lifts every finger and key.
  void ReleaseAll();

  /// Where a tap at `point` would reach the world: no widget there, and the point on screen.
  bool WorldPoint(engine::Vec2 point) const;

 private:
  engine::Input& input();
  engine::UiEventSystem& ui();
  engine::Vec2 Screen() const;
  bool LookHomeFree(engine::Vec2 point) const;
  void PutLookFingerDown();

  engine::Engine& engine_;
  bool forward_ = false;
  int strafe_ = 0;
  bool lookDown_ = false;
  int lookId_ = kLookFingerA;
  engine::Vec2 lookAt_{0, 0};
  bool holding_ = false;
  engine::Vec2 holdAt_{0, 0};
};

}  // namespace Game::Scripts::AutoPlay
