#pragma once
// The input service: pointers and touches with phases, mouse, keyboard and gamepad, and the
// world's finger gestures. The platform layer (and tests) inject events; they are processed in
// order in the Input phase of the frame, pointers going to the UI first and to the world only
// when no widget takes them. The desktop mapping turns the mouse's left button into a pointer,
// the captured mouse and the gamepad's right stick into look fingers, the gamepad's South
// button into a tap at the screen centre, and WASD/arrows and the left stick into MoveVector().
// Esc and the gamepad's back button ask the escape handlers (the game closes its top panel).
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Math.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Pointer.h"
#include "engine/input/PointerConsumer.h"
#include "engine/scene/Object.h"

namespace engine {

/// Tuning of the desktop mapping.
struct InputSettings {
  /// Stick deflection below this reads as zero; the rest is rescaled to 0..1.
  float gamepadDeadZone = 0.2f;
  /// Look-finger speed in pixels per second at full right-stick deflection.
  float gamepadLookSpeed = 900;
  /// Toggles the captured (relative) mouse look.
  Key captureToggleKey = Key::Tab;
  /// The gamepad button that taps at the screen centre.
  GamepadButton tapButton = GamepadButton::South;
  /// The gamepad button that acts as Esc.
  GamepadButton backButton = GamepadButton::East;
};

class Input : public EngineService {
 public:
  explicit Input(Engine& engine);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Injection: queued, processed in order in the next Input phase (or by ProcessPending).
  /// A touch went down at `position` (screen pixels, top-left origin).
  void InjectPointerDown(int id, Vec2 position);
  void InjectPointerMove(int id, Vec2 position);
  void InjectPointerUp(int id, Vec2 position);
  /// The platform took the touch away (a system gesture, lost focus).
  void InjectPointerCancel(int id);
  /// The mouse moved to `position`; `relative` is the motion while the mouse is captured.
  void InjectMouseMove(Vec2 position, Vec2 relative = {0, 0});
  void InjectMouseButton(MouseButton button, bool down);
  void InjectMouseWheel(Vec2 delta);
  /// A key went down or up; a down while held is a repeat (delivered to text fields only).
  void InjectKey(Key key, bool down);
  /// Typed text (UTF-8); malformed bytes and control characters are dropped.
  void InjectText(std::string_view utf8);
  void InjectGamepadConnected(bool connected);
  /// A stick or trigger value; sticks are clamped to -1..1, triggers to 0..1.
  void InjectGamepadAxis(GamepadAxis axis, float value);
  void InjectGamepadButton(GamepadButton button, bool down);
  /// The window lost focus: keys and buttons are released, pointers canceled.
  void InjectFocusLost();
  /// Processes the queued events now. Events processed after this frame's Input phase count
  /// for the next frame's polling; gesture events and the UI see them at once.
  void ProcessPending();

  // Polling, as of the current frame.
  /// Pointers down this frame or ended this frame.
  std::vector<Pointer> pointers() const;
  /// The pointer with this id, or null; valid until input is processed again.
  const Pointer* FindPointer(int id) const;
  /// The oldest pointer in the list (the first finger), or null.
  const Pointer* primaryPointer() const;
  bool GetKey(Key key) const;
  /// The key went down this frame.
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool GetMouseButton(MouseButton button) const;
  bool GetMouseButtonDown(MouseButton button) const;
  bool GetMouseButtonUp(MouseButton button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  /// Wheel movement this frame.
  Vec2 mouseWheel() const;
  /// Text typed this frame.
  const std::string& typedText() const;
  bool gamepadConnected() const { return gamepadConnected_; }
  /// The raw axis value.
  float GetGamepadAxis(GamepadAxis axis) const;
  /// A stick with the dead zone applied, +x right and +y down, length at most 1.
  Vec2 leftStick() const;
  Vec2 rightStick() const;
  bool GetGamepadButton(GamepadButton button) const;
  bool GetGamepadButtonDown(GamepadButton button) const;
  bool GetGamepadButtonUp(GamepadButton button) const;
  /// Movement wanted by WASD/arrows and the left stick: +x right, +y forward, length at most 1.
  /// Keys are ignored while a text field has the keyboard.
  Vec2 MoveVector() const;

  /// Captured mouse: the cursor is hidden, mouse motion looks through a look finger at the screen
  /// centre and the left button taps at the centre. The platform reads it to set relative mode.
  bool mouseCaptured() const { return mouseCaptured_; }
  void SetMouseCaptured(bool captured);
  /// A text field has the keyboard; the platform starts text input (and the on-screen keyboard).
  bool textInputActive() const { return textInputActive_; }
  void SetTextInputActive(bool active) { textInputActive_ = active; }

  /// Esc: when Esc goes down (or the gamepad's back button) while no text field has the
  /// keyboard, the handlers are asked newest first until one returns true; the game adds one
  /// that closes its top panel and says whether there was one. A key no handler takes goes on to
  /// the UI like any other (a button whose shortcut is "Escape"). Handlers tied to an owner are
  /// dropped once it is destroyed. Returns an id for RemoveEscapeHandler.
  int AddEscapeHandler(std::function<bool()> handler, const Object* owner = nullptr);
  bool RemoveEscapeHandler(int id);
  /// Asks the escape handlers now, as Esc does; true when one took it.
  bool Escape();

  /// The next key that goes down goes to `handler` instead of the game and the UI (the settings
  /// panel waiting for a key to bind); Esc arrives as Key::Escape. Dropped once `owner` is gone.
  void CaptureNextKey(std::function<void(Key)> handler, const Object* owner = nullptr);
  void CancelKeyCapture();
  bool capturingKey() const { return keyCapture_ && keyCaptureOwner_.alive(); }

  /// Which key does what: pressed keys are read through it (while no text field has the
  /// keyboard), so polling, shortcuts and the walking keys all see the game's keys.
  KeyBindings keyBindings;

  /// The receiver that sees pointers before the world (the UI event system).
  void SetConsumer(PointerConsumer* consumer) { consumer_ = consumer; }
  PointerConsumer* consumer() const { return consumer_; }

  /// World gestures: a finger went down, is held (every frame, with its movement since the
  /// previous event; look fingers only on frames with movement), went up. Fingers that started
  /// on a widget are never reported.
  ListenerList<const Finger&> onFingerDown;
  ListenerList<const Finger&> onFingerHeld;
  ListenerList<const Finger&> onFingerUp;

  InputSettings settings;

 private:
  enum class EventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    MouseMove,
    MouseButton,
    Wheel,
    Key,
    Text,
    PadConnected,
    PadAxis,
    PadButton,
    FocusLost
  };
  struct Event {
    EventType type = EventType::FocusLost;
    int id = 0;
    Vec2 position{0, 0};
    Vec2 relative{0, 0};
    int code = 0;
    bool down = false;
    float value = 0;
    std::string text;
  };
  struct Record {
    Pointer pointer;
    uint64_t beganStamp = 0;
    uint64_t lastEventStamp = 0;
    uint64_t endedStamp = 0;  // 0 while down
    Vec2 heldDelta{0, 0};     // movement not yet reported to the gestures
  };
  struct EscapeHandler {
    int id = 0;
    std::function<bool()> handler;
    LifeGuard owner;
  };
  struct VirtualFinger {
    bool down = false;
    Finger finger;
    double startTime = 0;
  };

  void RunFrame();
  void Roll(uint64_t frame);
  void ProcessQueue();
  void Process(const Event& e);
  uint64_t Stamp() const { return inPhase_ ? phaseFrame_ : lastInputFrame_ + 1; }
  uint64_t PollFrame() const;
  Vec2 ScreenCentre() const;

  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position, bool canceled);
  Record* Active(int id);
  Finger FingerOf(const Record& r) const;
  void SetButton(MouseButton button, bool down);
  void SetKey(Key key, bool down);
  void SetPadButton(GamepadButton button, bool down);
  void VirtualDown(VirtualFinger& f, int id);
  void VirtualHeld(VirtualFinger& f, Vec2 delta);
  void VirtualUp(VirtualFinger& f);
  Vec2 ApplyDeadZone(Vec2 stick) const;

  Engine& engine_;
  int systemId_ = 0;
  PointerConsumer* consumer_ = nullptr;
  std::deque<Event> queue_;
  bool processing_ = false;
  bool inPhase_ = false;
  uint64_t phaseFrame_ = 0;
  uint64_t lastInputFrame_ = 0;

  std::vector<Record> records_;
  Vec2 mousePosition_{0, 0};
  Vec2 mouseLookPending_{0, 0};
  bool mouseCaptured_ = false;
  bool textInputActive_ = false;

  std::bitset<kKeyCount> keys_;
  /// The game's key each pressed key went down as, so its release lifts the same one.
  std::array<Key, kKeyCount> pressedAs_{};
  std::function<void(Key)> keyCapture_;
  LifeGuard keyCaptureOwner_;
  std::array<uint64_t, kKeyCount> keyDown_{};
  std::array<uint64_t, kKeyCount> keyUp_{};
  static constexpr size_t kButtons = static_cast<size_t>(MouseButton::Count);
  std::bitset<kButtons> buttons_;
  std::array<uint64_t, kButtons> buttonDown_{};
  std::array<uint64_t, kButtons> buttonUp_{};
  Vec2 wheel_{0, 0};
  uint64_t wheelStamp_ = 0;
  std::string typed_;
  uint64_t typedStamp_ = 0;

  bool gamepadConnected_ = false;
  static constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
  std::array<float, kAxes> axes_{};
  std::bitset<kPadButtons> padButtons_;
  std::array<uint64_t, kPadButtons> padDown_{};
  std::array<uint64_t, kPadButtons> padUp_{};

  VirtualFinger mouseLook_;
  VirtualFinger padLook_;
  std::vector<EscapeHandler> escapeHandlers_;
  int nextEscapeId_ = 1;
};

}  // namespace engine
