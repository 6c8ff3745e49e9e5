/*
 * Turns requests to walk, look, tap, hold and type into key and pointer events injected into the
 * engine's input. The object remembers which walking direction, look finger and hold finger are
 * down, so walking sends only changes and a held finger is lifted where it was last placed.
 * Turning is a relative drag: Turn puts the look finger down on a spot LookHomeFree accepts, moves
 * it, and lifts it first when the drag would leave the look area. ReleaseAll ends whatever is
 * still held.
 */
#include "src/autoplay/VirtualHands.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "src/player/Player.h"
#include "src/player/PlayerRig.h"

namespace Game::Scripts::AutoPlay {

namespace {
// The look side of the screen begins at the player's look area; the finger keeps clear of it
// and of the edges.
constexpr float kLookLeft = GamePlay::Character::Player::kLookAreaStart + 0.04f;
constexpr float kLookRight = 0.98f;
constexpr float kLookTop = 0.04f;
constexpr float kLookBottom = 0.96f;
// Where the look finger goes down, as shares of the screen, tried in turn.
constexpr engine::Vec2 kLookHomes[] = {{0.64f, 0.45f}, {0.72f, 0.62f}, {0.56f, 0.3f}, {0.8f, 0.4f},
                                       {0.5f, 0.62f},  {0.86f, 0.7f},  {0.66f, 0.2f}};
}  // namespace

VirtualHands::VirtualHands(engine::Engine& engine) : engine_(engine) {}

engine::Input& VirtualHands::input() {
  return engine_.RequireService<engine::Input>();
}
engine::UiEventSystem& VirtualHands::ui() {
  return engine_.RequireService<engine::UiEventSystem>();
}

engine::Vec2 VirtualHands::Screen() const {
  const auto& d = engine_.device();
  // At least one pixel each way, so a screen reported with no size still gives usable factors for
  // turning shares into pixels.
  return {static_cast<float>(std::max(1, d.screenWidth)), static_cast<float>(std::max(1, d.screenHeight))};
}

void VirtualHands::Walk(bool forward, int strafe) {
  strafe = std::clamp(strafe, -1, 1);
  // The keys the player bound to walking, as a player at this keyboard would press them.
  const auto key = [this](engine::Key walking) { return input().keyBindings.PressedKey(walking); };
  // Sent only on a change; a repeated call with the same arguments injects nothing and the key
  // stays down.
  if (forward != forward_) input().InjectKey(key(engine::Key::W), forward);
  if (strafe != strafe_) {
    // The old side goes up before the new side goes down: from -1 to 1 this sends A up, then D
    // down.
    if (strafe_ < 0) input().InjectKey(key(engine::Key::A), false);
    if (strafe_ > 0) input().InjectKey(key(engine::Key::D), false);
    if (strafe < 0) input().InjectKey(key(engine::Key::A), true);
    if (strafe > 0) input().InjectKey(key(engine::Key::D), true);
  }
  forward_ = forward;
  strafe_ = strafe;
}

void VirtualHands::StopWalking() {
  Walk(false, 0);
}

bool VirtualHands::WorldPoint(engine::Vec2 point) const {
  const engine::Vec2 s = Screen();
  if (point.x < 1 || point.y < 1 || point.x > s.x - 1 || point.y > s.y - 1) return false;
  return !engine_.RequireService<engine::UiEventSystem>().IsPointOverUI(point);
}

bool VirtualHands::LookHomeFree(engine::Vec2 point) const {
  if (!WorldPoint(point)) return false;
  // Every finger that goes down is also a tap on what it covers; the look finger must not press
  // on a box, the sign or litter.
  const auto* rig = GamePlay::Character::PlayerRig::Current();
  engine::Camera* camera = engine::Camera::Main();
  // Without a rig or a camera no ray can be cast, so the screen and UI check above decides alone.
  if (!rig || !camera) return true;
  engine::RaycastHit hit;
  return !engine_.RequireService<engine::PhysicsWorld>().ScreenRaycast(
      *camera, point, hit, GamePlay::Character::Player::kTapLength + 1, rig->LookMask());
}

void VirtualHands::PutLookFingerDown() {
  const engine::Vec2 s = Screen();
  for (const engine::Vec2& home : kLookHomes) {
    const engine::Vec2 p = home * s;
    if (!LookHomeFree(p)) continue;
    // The two ids alternate because Turn may lift the finger and put it down again in one call;
    // the new touch then never shares an id with the one just lifted.
    lookId_ = lookId_ == kLookFingerA ? kLookFingerB : kLookFingerA;
    input().InjectPointerDown(lookId_, p);
    lookAt_ = p;
    lookDown_ = true;
    return;
  }
}

void VirtualHands::Turn(float yawDegrees, float pitchDegrees, float sensitivity, float yawPerWidth,
                        float pitchPerHeight) {
  // Written as a negated comparison so that a NaN sensitivity is refused along with zero and
  // negative ones, before it is used as a divisor.
  if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees) || !(sensitivity > 0)) return;
  const engine::Vec2 s = Screen();
  // Degrees become a share of the screen, then pixels: 90 degrees at sensitivity 2 and 180 degrees
  // per width is 90 / 360 = 0.25, or 250 pixels on a screen 1000 wide.
  engine::Vec2 d(yawDegrees / (sensitivity * yawPerWidth) * s.x, pitchDegrees / (sensitivity * pitchPerHeight) * s.y);
  // A drag under a twentieth of a pixel on both axes is dropped, not saved up for a later call.
  if (std::abs(d.x) < 0.05f && std::abs(d.y) < 0.05f) return;
  const engine::Vec2 lo(kLookLeft * s.x, kLookTop * s.y), hi(kLookRight * s.x, kLookBottom * s.y);
  auto inside = [&](engine::Vec2 p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
  if (lookDown_ && !inside(lookAt_ + d)) LiftLook();
  if (!lookDown_) {
    PutLookFingerDown();
    // No clean spot this frame: the turn waits for the next.
    if (!lookDown_) return;
  }
  // A drag longer than the room left is cut at the edge: on a width of 1000, from x 640 by 500
  // stops at 980, so only 340 pixels of the turn happen. The caller has to ask again for the rest.
  const engine::Vec2 to = glm::clamp(lookAt_ + d, lo, hi);
  if (to == lookAt_) return;
  input().InjectPointerMove(lookId_, to);
  lookAt_ = to;
}

void VirtualHands::LiftLook() {
  if (!lookDown_) return;
  input().InjectPointerUp(lookId_, lookAt_);
  lookDown_ = false;
}

void VirtualHands::Tap(engine::Vec2 screenPoint) {
  input().InjectPointerDown(kTapFinger, screenPoint);
  input().InjectPointerUp(kTapFinger, screenPoint);
}

bool VirtualHands::Press(engine::SceneNode& widget) {
  return ui().Press(widget);
}

void VirtualHands::Hold(engine::SceneNode& widget) {
  auto* rt = widget.GetComponent<engine::RectTransform>();
  if (!rt) return;
  // There is one hold finger, so an earlier hold ends before a new one starts.
  if (holding_) Release();
  // Brings the layout up to date first, since the centre read next decides where the finger lands.
  ui().UpdateLayout();
  holdAt_ = rt->screenCenter();
  input().InjectPointerDown(kHoldFinger, holdAt_);
  holding_ = true;
}

void VirtualHands::Release() {
  if (!holding_) return;
  // Lifted at the stored point, so a widget that has moved or gone since Hold makes no difference
  // here.
  input().InjectPointerUp(kHoldFinger, holdAt_);
  holding_ = false;
}

void VirtualHands::TypeInto(engine::SceneNode& field, const std::string& text) {
  if (!Press(field)) return;
  auto& in = input();
  // With the caret at the end, the backspaces below can reach the whole text.
  in.InjectKey(engine::Key::End, true);
  in.InjectKey(engine::Key::End, false);
  const auto* f = field.GetComponent<engine::InputField>();
  // The size is read anew on each pass, so this count clears the field only as long as the
  // injected keys wait for ProcessPending and the text does not shrink during the loop.
  for (size_t i = 0; f && i < f->text().size(); ++i) {
    in.InjectKey(engine::Key::Backspace, true);
    in.InjectKey(engine::Key::Backspace, false);
  }
  in.InjectText(text);
  in.InjectKey(engine::Key::Enter, true);
  in.InjectKey(engine::Key::Enter, false);
  in.ProcessPending();
}

void VirtualHands::ReleaseAll() {
  StopWalking();
  LiftLook();
  Release();
}

}  // namespace Game::Scripts::AutoPlay
