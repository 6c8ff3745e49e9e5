/*
 * Queues raw input events and turns them into polled state, calls on the UI consumer and finger
 * gestures. The Inject methods only append to queue_. Once a frame RunFrame ages the pointer
 * records, drains the queue through Process, then reports look fingers and held fingers;
 * ProcessPending drains the same queue outside that phase. Touches, the left mouse button and the
 * gamepad tap button share PointerDown, PointerMove and PointerUp and the records_ list. Presses
 * and releases are kept as frame stamps that the getters compare with the current frame. Listeners
 * can change records_, so code looks a record up again after calling out.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Input runs before everything else in the phase; the UI's own bookkeeping follows it.
constexpr int kInputSystemOrder = -100;

// NaN or infinity added once to a running sum such as heldDelta, wheel_ or mouseLookPending_ would
// spoil it until its next reset, so Process tests vectors with this first.
bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Shortens only, keeping the direction: (3, 4) with a limit of 1 has length 5 and becomes (0.6,
// 0.8). For limits of zero or more, a zero vector is returned as it is, so nothing divides by
// zero.
Vec2 ClampLength(Vec2 v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength ? v * (maxLength / len) : v;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::Input, kInputSystemOrder, [this] { RunFrame(); });
}

// The registered callback captures this, so it has to be removed before the object goes.
Input::~Input() {
  engine_.RemoveSystem(systemId_);
}

// ---- injection -------------------------------------------------------------------------------

namespace {

// Event is a private type of Input, which a free function cannot name, so the calling member
// passes it in as E. Fields not set here (code, down, value, text) keep their defaults.
template <class E, class T>
E MakeEvent(T type, int id = 0, Vec2 position = Vec2(0), Vec2 relative = Vec2(0)) {
  E e;
  e.type = type;
  e.id = id;
  e.position = position;
  e.relative = relative;
  return e;
}

}  // namespace

void Input::InjectPointerDown(int id, Vec2 position) {
  queue_.push_back(MakeEvent<Event>(EventType::PointerDown, id, position));
}
void Input::InjectPointerMove(int id, Vec2 position) {
  queue_.push_back(MakeEvent<Event>(EventType::PointerMove, id, position));
}
void Input::InjectPointerUp(int id, Vec2 position) {
  queue_.push_back(MakeEvent<Event>(EventType::PointerUp, id, position));
}
void Input::InjectPointerCancel(int id) {
  queue_.push_back(MakeEvent<Event>(EventType::PointerCancel, id));
}
void Input::InjectMouseMove(Vec2 position, Vec2 relative) {
  queue_.push_back(MakeEvent<Event>(EventType::MouseMove, 0, position, relative));
}
// The enum travels as a plain int in code; Process checks its range before using it as an index.
void Input::InjectMouseButton(MouseButton button, bool down) {
  Event e = MakeEvent<Event>(EventType::MouseButton);
  e.code = static_cast<int>(button);
  e.down = down;
  queue_.push_back(std::move(e));
}
// The wheel has no fields of its own: its movement travels in relative.
void Input::InjectMouseWheel(Vec2 delta) {
  queue_.push_back(MakeEvent<Event>(EventType::Wheel, 0, Vec2(0), delta));
}
void Input::InjectKey(Key key, bool down) {
  Event e = MakeEvent<Event>(EventType::Key);
  e.code = static_cast<int>(key);
  e.down = down;
  queue_.push_back(std::move(e));
}
// The text is copied because the view may point at memory that is gone by the time the queue is
// drained.
void Input::InjectText(std::string_view utf8) {
  Event e = MakeEvent<Event>(EventType::Text);
  e.text = std::string(utf8);
  queue_.push_back(std::move(e));
}
// The down field carries the connected state.
void Input::InjectGamepadConnected(bool connected) {
  Event e = MakeEvent<Event>(EventType::PadConnected);
  e.down = connected;
  queue_.push_back(std::move(e));
}
void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
  Event e = MakeEvent<Event>(EventType::PadAxis);
  e.code = static_cast<int>(axis);
  e.value = value;
  queue_.push_back(std::move(e));
}
void Input::InjectGamepadButton(GamepadButton button, bool down) {
  Event e = MakeEvent<Event>(EventType::PadButton);
  e.code = static_cast<int>(button);
  e.down = down;
  queue_.push_back(std::move(e));
}
void Input::InjectFocusLost() {
  queue_.push_back(MakeEvent<Event>(EventType::FocusLost));
}

void Input::ProcessPending() {
  ProcessQueue();
}

// ---- frame -----------------------------------------------------------------------------------

void Input::RunFrame() {
  const uint64_t frame = engine_.time().frameCount();
  // While this is set, Stamp() gives the current frame. Outside the phase it gives lastInputFrame_
  // + 1, so a key handled by ProcessPending after the phase of frame 10 is stamped 11 and polls as
  // pressed in frame 11.
  inPhase_ = true;
  phaseFrame_ = frame;
  // Ageing comes before the queue so that this frame's events build on cleared deltas. Records
  // already stamped for this frame by ProcessPending are left alone.
  Roll(frame);
  ProcessQueue();

  // Look fingers of the desktop mapping.
  const Vec2 stick = rightStick();
  // The dead zone is already applied, so any length above zero is a deliberate push. The look
  // finger goes down on the first such frame and up on the first frame back at zero.
  if (glm::length(stick) > 0) {
    if (!padLook_.down) VirtualDown(padLook_, kGamepadLookFingerId);
    // Speed times real frame time gives pixels: full deflection at 900 pixels per second over
    // 0.016 s moves 14.4. Unscaled time keeps the look speed independent of the game's time scale.
    VirtualHeld(padLook_, stick * settings.gamepadLookSpeed * engine_.time().unscaledDeltaTime());
  } else if (padLook_.down) {
    VirtualUp(padLook_);
  }
  // All captured motion since the last report goes out as one held event, however many mouse
  // events brought it.
  if (mouseLook_.down && mouseLookPending_ != Vec2(0, 0)) {
    VirtualHeld(mouseLook_, mouseLookPending_);
    mouseLookPending_ = Vec2(0, 0);
  }

  // Held fingers report every frame; copies, since a listener may inject and process input.
  std::vector<int> held;
  for (const Record& r : records_)
    if (!r.pointer.overUI && r.endedStamp == 0) held.push_back(r.pointer.id);
  for (int id : held) {
    // Looked up again by id, since an earlier listener may have ended this finger, restarted it on
    // a widget or made records_ reallocate.
    Record* r = Active(id);
    if (!r || r->pointer.overUI) continue;
    // The snapshot is taken and heldDelta cleared before the listeners run: r may dangle
    // afterwards, and movement they cause must count towards the next report.
    const Finger f = FingerOf(*r);
    r->heldDelta = Vec2(0, 0);
    onFingerHeld.Invoke(f);
  }
  inPhase_ = false;
  // From here on Stamp() counts events towards the next frame.
  lastInputFrame_ = frame;
}

// A pointer that ended with stamp 10 can still be polled throughout frame 10 and is erased when
// frame 11 rolls. A pointer still down without a newer event becomes Stationary with no delta.
void Input::Roll(uint64_t frame) {
  std::erase_if(records_, [frame](const Record& r) { return r.endedStamp != 0 && r.endedStamp < frame; });
  for (Record& r : records_) {
    if (r.beganStamp < frame) r.pointer.began = false;
    if (r.lastEventStamp < frame) {
      r.pointer.delta = Vec2(0, 0);
      if (r.endedStamp == 0) r.pointer.phase = PointerPhase::Stationary;
    }
  }
}

void Input::ProcessQueue() {
  // Listeners may inject more input; the outer loop picks it up in order.
  if (processing_) return;
  processing_ = true;
  while (!queue_.empty()) {
    // Taken off the queue before it is handled, because handlers may push more events onto the
    // same deque.
    Event e = std::move(queue_.front());
    queue_.pop_front();
    Process(e);
  }
  processing_ = false;
}

uint64_t Input::PollFrame() const {
  return engine_.time().frameCount();
}

Vec2 Input::ScreenCentre() const {
  return Vec2(engine_.device().screenWidth * 0.5f, engine_.device().screenHeight * 0.5f);
}

// The gate for all injected data: codes outside their enum's range and values that are not finite
// are dropped here, so the setters below can index their arrays directly.
void Input::Process(const Event& e) {
  switch (e.type) {
    case EventType::PointerDown:
      if (IsFinite(e.position)) PointerDown(e.id, e.position);
      break;
    case EventType::PointerMove:
      if (IsFinite(e.position)) PointerMove(e.id, e.position);
      break;
    case EventType::PointerUp:
      // An up with an unusable position still ends the finger, at its last known place; dropping
      // it would leave the finger held.
      if (Record* r = Active(e.id)) PointerUp(e.id, IsFinite(e.position) ? e.position : r->pointer.position, false);
      break;
    case EventType::PointerCancel:
      if (Record* r = Active(e.id)) PointerUp(e.id, r->pointer.position, true);
      break;
    case EventType::MouseMove:
      if (!IsFinite(e.position) || !IsFinite(e.relative)) break;
      mousePosition_ = e.position;
      // Motion has one destination: the look finger while captured, else the mouse pointer while
      // the left button is down, else hover for the UI.
      if (mouseCaptured_) {
        mouseLookPending_ += e.relative;
      } else if (buttons_[static_cast<size_t>(MouseButton::Left)]) {
        PointerMove(kMousePointerId, e.position);
      } else if (consumer_) {
        consumer_->OnHover(e.position);
      }
      break;
    case EventType::MouseButton:
      if (e.code >= 0 && e.code < static_cast<int>(kButtons)) SetButton(static_cast<MouseButton>(e.code), e.down);
      break;
    case EventType::Wheel:
      if (!IsFinite(e.relative)) break;
      // The first wheel event of a frame restarts the sum and later ones add to it, so two steps
      // of 1 read as 2. The text below is gathered the same way.
      if (wheelStamp_ != Stamp()) wheel_ = Vec2(0, 0);
      wheelStamp_ = Stamp();
      wheel_ += e.relative;
      if (consumer_) consumer_->OnScroll(mouseCaptured_ ? ScreenCentre() : mousePosition_, e.relative);
      break;
    case EventType::Key:
      if (e.code > 0 && e.code < static_cast<int>(kKeyCount)) SetKey(static_cast<Key>(e.code), e.down);
      break;
    case EventType::Text: {
      // Cleaning may leave nothing, and then neither polling nor the UI hears of the event.
      const std::string clean = SanitizeTypedText(e.text);
      if (clean.empty()) break;
      if (typedStamp_ != Stamp()) typed_.clear();
      typedStamp_ = Stamp();
      typed_ += clean;
      if (consumer_) consumer_->OnText(clean);
      break;
    }
    case EventType::PadConnected:
      gamepadConnected_ = e.down;
      // Held buttons are released through SetPadButton, so release stamps are set and a tap in
      // progress ends. Zeroed axes make the next RunFrame lift the stick's look finger.
      if (!e.down) {
        for (size_t b = 0; b < kPadButtons; ++b)
          if (padButtons_[b]) SetPadButton(static_cast<GamepadButton>(b), false);
        axes_.fill(0);
      }
      break;
    case EventType::PadAxis: {
      if (e.code < 0 || e.code >= static_cast<int>(kAxes) || !std::isfinite(e.value)) break;
      // Relies on the enum order: every axis from LeftTrigger on counts as a trigger. A value of
      // -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
      const bool trigger = e.code >= static_cast<int>(GamepadAxis::LeftTrigger);
      axes_[e.code] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
      break;
    }
    case EventType::PadButton:
      if (e.code >= 0 && e.code < static_cast<int>(kPadButtons))
        SetPadButton(static_cast<GamepadButton>(e.code), e.down);
      break;
    case EventType::FocusLost: {
      // Walks the physical keys through pressedAs_ rather than keys_, because SetKey takes the
      // physical key and finds the game key to lift by itself.
      for (size_t k = 1; k < kKeyCount; ++k)
        if (pressedAs_[k] != Key::None) SetKey(static_cast<Key>(k), false);
      for (size_t b = 0; b < kButtons; ++b)
        if (buttons_[b]) SetButton(static_cast<MouseButton>(b), false);
      for (size_t b = 0; b < kPadButtons; ++b)
        if (padButtons_[b]) SetPadButton(static_cast<GamepadButton>(b), false);
      // Ids are gathered first because PointerUp calls listeners, which may change records_ during
      // the walk.
      std::vector<int> ids;
      for (const Record& r : records_)
        if (r.endedStamp == 0) ids.push_back(r.pointer.id);
      for (int id : ids)
        if (Record* r = Active(id)) PointerUp(id, r->pointer.position, true);
      break;
    }
  }
}

// ---- pointers --------------------------------------------------------------------------------

Input::Record* Input::Active(int id) {
  // Ended records stay in the list for polling, so they are skipped here. The result is valid only
  // until records_ changes.
  for (Record& r : records_)
    if (r.pointer.id == id && r.endedStamp == 0) return &r;
  return nullptr;
}

Finger Input::FingerOf(const Record& r) const {
  Finger f;
  f.id = r.pointer.id;
  f.position = r.pointer.position;
  // This is the movement not yet reported to gestures, not the per-frame delta that polling sees.
  f.delta = r.heldDelta;
  f.startPosition = r.pointer.startPosition;
  f.age = static_cast<float>(engine_.time().unscaledTime() - r.pointer.startTime);
  return f;
}

void Input::PointerDown(int id, Vec2 position) {
  // A second down for a finger we think is still down: the up was lost, so close the old one.
  if (Active(id)) PointerUp(id, Active(id)->pointer.position, true);
  // An ended record of this id from this frame stays visible to polling only until replaced.
  std::erase_if(records_, [id](const Record& r) { return r.pointer.id == id; });
  Record r;
  r.pointer.id = id;
  r.pointer.position = position;
  r.pointer.startPosition = position;
  r.pointer.phase = PointerPhase::Began;
  r.pointer.began = true;
  r.pointer.startTime = engine_.time().unscaledTime();
  r.beganStamp = r.lastEventStamp = Stamp();
  // Stored before the UI is asked, so its handlers can already find the pointer by polling. They
  // are passed the local copy, which stays valid if the list changes.
  records_.push_back(r);
  const bool taken = consumer_ && consumer_->OnPointerDown(r.pointer);
  Record* live = Active(id);
  if (!live) return;  // the UI's handlers ended it already
  // Decided once, at the down: it routes every later move and the up of this pointer to the UI or
  // to the world, wherever the pointer travels. Without a consumer the world gets it.
  live->pointer.overUI = taken;
  if (!taken) onFingerDown.Invoke(FingerOf(*live));
}

void Input::PointerMove(int id, Vec2 position) {
  Record* r = Active(id);
  // A move without a live pointer, or to the same place, changes nothing, so a resting finger
  // stays Stationary.
  if (!r || position == r->pointer.position) return;
  const Vec2 d = position - r->pointer.position;
  // Moves within one frame add up: 3 and then 4 pixels give 7. The reset is needed beside Roll
  // because events handled after the phase already belong to the next frame.
  if (r->lastEventStamp != Stamp()) r->pointer.delta = Vec2(0, 0);
  r->pointer.delta += d;
  r->pointer.position = position;
  r->lastEventStamp = Stamp();
  // A finger that goes down and moves in the same frame still polls as Began.
  if (r->pointer.phase != PointerPhase::Began) r->pointer.phase = PointerPhase::Moved;
  if (r->pointer.overUI) {
    if (consumer_) consumer_->OnPointerMove(r->pointer);
  } else {
    r->heldDelta += d;
  }
}

void Input::PointerUp(int id, Vec2 position, bool canceled) {
  Record* r = Active(id);
  if (!r) return;
  // The up may lie beyond the last move, so that final step is added as a move would add it.
  if (position != r->pointer.position) {
    const Vec2 d = position - r->pointer.position;
    if (r->lastEventStamp != Stamp()) r->pointer.delta = Vec2(0, 0);
    r->pointer.delta += d;
    r->heldDelta += r->pointer.overUI ? Vec2(0, 0) : d;
    r->pointer.position = position;
  }
  r->pointer.phase = canceled ? PointerPhase::Canceled : PointerPhase::Ended;
  r->lastEventStamp = r->endedStamp = Stamp();
  // Copied because the handlers called next may change records_ and leave r dangling.
  const Pointer p = r->pointer;
  if (p.overUI) {
    if (consumer_) consumer_->OnPointerUp(p, canceled);
    return;
  }
  // Movement since the last held event is reported before the finger goes.
  Finger f = FingerOf(*r);
  // The rest of the movement goes out once, as a held event, and the up follows with none. A
  // finger last reported at x = 100 and lifted at 110 gives held with 10, then up with 0.
  r->heldDelta = Vec2(0, 0);
  if (f.delta != Vec2(0, 0)) onFingerHeld.Invoke(f);
  f.delta = Vec2(0, 0);
  onFingerUp.Invoke(f);
}

std::vector<Pointer> Input::pointers() const {
  std::vector<Pointer> out;
  out.reserve(records_.size());
  for (const Record& r : records_) out.push_back(r.pointer);
  return out;
}

// PointerDown erases older records of an id before adding a new one, so at most one matches. It
// may have ended this frame.
const Pointer* Input::FindPointer(int id) const {
  const Pointer* found = nullptr;
  for (const Record& r : records_)
    if (r.pointer.id == id) found = &r.pointer;
  return found;
}

// Records are appended on down and erasing keeps their order, so the front is the oldest. It may
// already have ended this frame.
const Pointer* Input::primaryPointer() const {
  return records_.empty() ? nullptr : &records_.front().pointer;
}

// ---- buttons and keys ------------------------------------------------------------------------

void Input::SetButton(MouseButton button, bool down) {
  const auto b = static_cast<size_t>(button);
  // Repeated reports of the same state stop here, so the stamps mark real changes only.
  if (buttons_[b] == down) return;
  buttons_[b] = down;
  (down ? buttonDown_ : buttonUp_)[b] = Stamp();
  if (button != MouseButton::Left) return;
  // While captured, the click acts at the screen centre instead of the last cursor position.
  const Vec2 at = mouseCaptured_ ? ScreenCentre() : mousePosition_;
  if (down)
    PointerDown(kMousePointerId, at);
  else
    PointerUp(kMousePointerId, at, false);
}

// There is one slot: a second call replaces a handler that is still waiting.
void Input::CaptureNextKey(std::function<void(Key)> handler, const Object* owner) {
  keyCapture_ = std::move(handler);
  keyCaptureOwner_ = LifeGuard(owner);
}

void Input::CancelKeyCapture() {
  keyCapture_ = nullptr;
  keyCaptureOwner_ = LifeGuard();
}

void Input::SetKey(Key pressed, bool down) {
  const auto p = static_cast<size_t>(pressed);
  // Only a fresh press is captured; repeats of a key that was already held pass by.
  if (down && pressedAs_[p] == Key::None && capturingKey()) {
    // Moved out and cleared before the call, so the handler can start another capture. No
    // pressedAs_ entry is made, so a release right after it finds None and goes no further.
    auto handler = std::move(keyCapture_);
    CancelKeyCapture();
    handler(pressed);
    return;
  }
  // A text field hears the keys as they are; the game hears the keys the player bound.
  Key key = pressedAs_[p];
  // The binding is resolved at the press and kept until the release. If bindings change or a text
  // field takes the keyboard meanwhile, the release still lifts the game key that went down.
  if (down && key == Key::None) key = textInputActive_ ? pressed : keyBindings.GameKey(pressed);
  if (!down) pressedAs_[p] = Key::None;
  if (key == Key::None) return;
  if (down) pressedAs_[p] = key;
  const auto k = static_cast<size_t>(key);
  const bool repeat = down && keys_[k];
  if (keys_[k] != down) {
    keys_[k] = down;
    (down ? keyDown_ : keyUp_)[k] = Stamp();
  }
  // A text field takes its own Esc (it restores the text).
  if (key == Key::Escape && down && !repeat && !textInputActive_ && Escape()) return;
  // Repeats and releases arrive here too. An Esc press taken by an escape handler does not, though
  // its release does.
  if (consumer_) consumer_->OnKey(key, down);
  if (down && !repeat && key == settings.captureToggleKey && !textInputActive_) SetMouseCaptured(!mouseCaptured_);
}

void Input::SetPadButton(GamepadButton button, bool down) {
  const auto b = static_cast<size_t>(button);
  if (padButtons_[b] == down) return;
  padButtons_[b] = down;
  (down ? padDown_ : padUp_)[b] = Stamp();
  // The answer is not passed on: a back press that no handler takes is not sent to the UI as a
  // key.
  if (button == settings.backButton && down && !textInputActive_) Escape();
  if (button != settings.tapButton) return;
  if (down)
    PointerDown(kGamepadPointerId, ScreenCentre());
  else
    PointerUp(kGamepadPointerId, ScreenCentre(), false);
}

bool Input::GetKey(Key key) const {
  return key != Key::None && key < Key::Count && keys_[static_cast<size_t>(key)];
}
// The stamp needs no clearing: a press stamped 42 matches in frame 42 and stops matching in frame
// 43. The range tests come first because they guard the index.
bool Input::GetKeyDown(Key key) const {
  return key != Key::None && key < Key::Count && keyDown_[static_cast<size_t>(key)] == PollFrame();
}
bool Input::GetKeyUp(Key key) const {
  return key != Key::None && key < Key::Count && keyUp_[static_cast<size_t>(key)] == PollFrame();
}
bool Input::GetMouseButton(MouseButton button) const {
  return button < MouseButton::Count && buttons_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(MouseButton button) const {
  return button < MouseButton::Count && buttonDown_[static_cast<size_t>(button)] == PollFrame();
}
bool Input::GetMouseButtonUp(MouseButton button) const {
  return button < MouseButton::Count && buttonUp_[static_cast<size_t>(button)] == PollFrame();
}
Vec2 Input::mouseWheel() const {
  return wheelStamp_ == PollFrame() ? wheel_ : Vec2(0, 0);
}
// Returns a reference, so the empty result has to be a static that outlives the call.
const std::string& Input::typedText() const {
  static const std::string empty;
  return typedStamp_ == PollFrame() ? typed_ : empty;
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
  return axis < GamepadAxis::Count ? axes_[static_cast<size_t>(axis)] : 0.0f;
}
bool Input::GetGamepadButton(GamepadButton button) const {
  return button < GamepadButton::Count && padButtons_[static_cast<size_t>(button)];
}
bool Input::GetGamepadButtonDown(GamepadButton button) const {
  return button < GamepadButton::Count && padDown_[static_cast<size_t>(button)] == PollFrame();
}
bool Input::GetGamepadButtonUp(GamepadButton button) const {
  return button < GamepadButton::Count && padUp_[static_cast<size_t>(button)] == PollFrame();
}

// Rescales by length and keeps the direction, so output starts from zero at the edge of the dead
// zone. With a zone of 0.2, a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
Vec2 Input::ApplyDeadZone(Vec2 stick) const {
  stick = ClampLength(stick, 1);
  const float len = glm::length(stick);
  // The cap of 0.99 keeps the divisor 1 - dz above zero.
  const float dz = std::clamp(settings.gamepadDeadZone, 0.0f, 0.99f);
  // Also catches a centred stick when the zone is 0, which would otherwise divide by a zero
  // length.
  if (len <= dz) return Vec2(0, 0);
  return stick * ((len - dz) / (1 - dz) / len);
}

Vec2 Input::leftStick() const {
  return ApplyDeadZone(
      {axes_[static_cast<size_t>(GamepadAxis::LeftX)], axes_[static_cast<size_t>(GamepadAxis::LeftY)]});
}
Vec2 Input::rightStick() const {
  return ApplyDeadZone(
      {axes_[static_cast<size_t>(GamepadAxis::RightX)], axes_[static_cast<size_t>(GamepadAxis::RightY)]});
}

Vec2 Input::MoveVector() const {
  Vec2 v(0, 0);
  if (!textInputActive_) {
    // Opposite keys cancel out, and a letter held together with its arrow still counts once.
    v.x += (GetKey(Key::D) || GetKey(Key::Right) ? 1.0f : 0.0f) - (GetKey(Key::A) || GetKey(Key::Left) ? 1.0f : 0.0f);
    v.y += (GetKey(Key::W) || GetKey(Key::Up) ? 1.0f : 0.0f) - (GetKey(Key::S) || GetKey(Key::Down) ? 1.0f : 0.0f);
  }
  const Vec2 stick = leftStick();
  // Stick y points down while forward is positive here, hence the flipped sign.
  v += Vec2(stick.x, -stick.y);
  // W and D together give (1, 1), shortened to about (0.71, 0.71), so diagonals are no faster;
  // keys and stick together cannot exceed 1 either.
  return ClampLength(v, 1);
}

// ---- escape ----------------------------------------------------------------------------------

int Input::AddEscapeHandler(std::function<bool()> handler, const Object* owner) {
  // Appending keeps the list oldest first, which Escape relies on when it walks backwards.
  escapeHandlers_.push_back({nextEscapeId_, std::move(handler), LifeGuard(owner)});
  return nextEscapeId_++;
}

bool Input::RemoveEscapeHandler(int id) {
  return std::erase_if(escapeHandlers_, [id](const EscapeHandler& h) { return h.id == id; }) > 0;
}

bool Input::Escape() {
  std::erase_if(escapeHandlers_, [](const EscapeHandler& h) { return !h.owner.alive(); });
  // A copy: a handler may add or remove handlers (a closing panel removes its own).
  const auto handlers = escapeHandlers_;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    // Checked against the live list, since a handler asked earlier in this walk may have removed
    // this one or destroyed its owner. Handlers added during the walk wait for the next Esc.
    const bool present = std::any_of(escapeHandlers_.begin(), escapeHandlers_.end(),
                                     [id = it->id](const EscapeHandler& h) { return h.id == id; });
    if (present && it->owner.alive() && it->handler && it->handler()) return true;
  }
  return false;
}

// ---- look fingers ----------------------------------------------------------------------------

void Input::SetMouseCaptured(bool captured) {
  // Returning early keeps a repeated call from sending a second down for the look finger.
  if (captured == mouseCaptured_) return;
  // A drag in progress belongs to the old mode.
  if (Active(kMousePointerId)) PointerUp(kMousePointerId, Active(kMousePointerId)->pointer.position, true);
  mouseCaptured_ = captured;
  // Motion gathered in the previous mode must not turn the view in the new one.
  mouseLookPending_ = Vec2(0, 0);
  if (captured)
    VirtualDown(mouseLook_, kMouseLookFingerId);
  else if (mouseLook_.down)
    VirtualUp(mouseLook_);
}

// Look fingers have no Record: they skip the UI, do not appear in pointers(), and reach only the
// gesture listeners. The start time is kept beside the finger because Finger itself carries just
// an age.
void Input::VirtualDown(VirtualFinger& f, int id) {
  f.down = true;
  f.startTime = engine_.time().unscaledTime();
  f.finger = Finger{id, ScreenCentre(), {0, 0}, ScreenCentre(), 0};
  onFingerDown.Invoke(f.finger);
}

void Input::VirtualHeld(VirtualFinger& f, Vec2 delta) {
  f.finger.delta = delta;
  // The finger stays at the centre however far it looks; only delta carries the motion. Reading
  // the centre each time follows a change of screen size.
  f.finger.position = ScreenCentre();
  f.finger.age = static_cast<float>(engine_.time().unscaledTime() - f.startTime);
  onFingerHeld.Invoke(f.finger);
}

void Input::VirtualUp(VirtualFinger& f) {
  // Cleared before the listeners run, so a SetMouseCaptured call from one of them does not lift
  // the same finger twice.
  f.down = false;
  f.finger.delta = Vec2(0, 0);
  f.finger.age = static_cast<float>(engine_.time().unscaledTime() - f.startTime);
  onFingerUp.Invoke(f.finger);
}

}  // namespace engine
