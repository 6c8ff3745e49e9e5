// The built-in player's moves: walking planned paths on the navigation mesh, turning the view
// towards a point, and pressing, holding and scrolling HUD widgets as a finger does.
#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/core/PlayerDataPref.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using Character = GamePlay::Character::Player;

// Distances in metres. The player's look probe reaches 3 m; every target is looked at from
// well inside that.
constexpr float kSlotReach = 1.4f;
// Feet this near a corner count as having passed it, and the walk turns to the next one. The last
// corner is exempt: there the caller's `within` decides.
constexpr float kCorner = 0.35f;
// A walk gives up after this many frames (a long walk across the store takes about 300).
constexpr int kWalkFrames = 900;

// Distance on the ground only; height is left out so that feet and a target at different heights
// can still meet.
float Flat(const engine::Vec3& a, const engine::Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// ---- Moves -------------------------------------------------------------------------------------

void AutoPlayer::Turn(float yaw, float pitch) {
  hands_->Turn(yaw, pitch, PlayerDataPref::PlayerSensitivity(), static_cast<float>(player().aa),
               static_cast<float>(player().ab));
}

bool AutoPlayer::TurnTowards(const engine::Vec3& point, float tolerance) {
  const engine::SceneNode& eye = *player().cameraPoint;
  const engine::Vec3 d = point - eye.position();
  // Yaw is measured from +z towards +x, so a point due +x is at 90 degrees. Pitch grows downwards:
  // a point 1 m ahead and 1 m below the eyes is at 45.
  const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
  // Kept a degree inside the pitch limits. A point steeper than the view can reach would otherwise
  // leave an error that never closes, and the turn would never report being on target.
  const float wantPitch = std::clamp(glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), Character::kMinPitch + 1,
                                     Character::kMaxPitch - 1);
  // Wrapped to take the short way round: from 190 to 170 degrees is a turn of -20, and from 350 to
  // 10 it is +20, not -340.
  const float yaw = engine::WrapAngle(wantYaw - player().node().localEulerAngles().y);
  const float pitch = wantPitch - player().Pitch();
  if (std::abs(yaw) <= tolerance && std::abs(pitch) <= tolerance) return true;
  Turn(std::clamp(yaw, -kTurnPerFrame, kTurnPerFrame), std::clamp(pitch, -kTurnPerFrame, kTurnPerFrame));
  return false;
}

engine::Vec3 AutoPlayer::StandNear(const engine::Vec3& target, const engine::Vec3& from, float distance) const {
  auto& nav = engine().RequireService<engine::NavMesh>();
  engine::Vec3 away(from.x - target.x, 0, from.z - target.z);
  // Standing on the target gives no direction, and normalising a zero vector would yield NaN, so a
  // fixed side is taken.
  if (glm::length(away) < 0.01f) away = engine::Vec3(0, 0, -1);
  away = glm::normalize(away);
  // The side facing the player first, then around the target until a spot is on the mesh.
  for (int i = 0; i < 8; ++i) {
    const int step = (i + 1) / 2;  // 0, 1, 1, 2, 2...: alternately left and right, wider each pair
    // The angles tried are 0, 45, -45, 90, -90, 135, -135 and 180 degrees, which closes the circle
    // in eight steps.
    const float angle = glm::radians(45.0f * static_cast<float>(step) * (i % 2 ? 1.0f : -1.0f));
    const engine::Vec3 dir(away.x * std::cos(angle) - away.z * std::sin(angle), 0,
                           away.x * std::sin(angle) + away.z * std::cos(angle));
    const engine::Vec3 spot(target.x + dir.x * distance, 0, target.z + dir.z * distance);
    if (auto hit = nav.SamplePosition(spot, 0.25f); hit && hit->hit) return hit->position;
  }
  // No spot was on the mesh: the side facing the player is returned all the same, and the walk
  // there may fail.
  return {target.x + away.x * distance, 0, target.z + away.z * distance};
}

engine::Vec3 AutoPlayer::StandAtSlot(const engine::Vec3& front) const {
  return StandNear(front, Feet(), kSlotReach);
}

engine::Routine AutoPlayer::WalkTo(engine::Vec3 target, float within) {
  arrived_ = false;
  auto& nav = engine().RequireService<engine::NavMesh>();
  auto plan = [&](std::vector<engine::Vec3>& corners) {
    corners.clear();
    engine::Vec3 from = Feet();
    if (auto on = nav.SamplePosition(from, 1.0f); on && on->hit) from = on->position;
    const engine::NavMeshPath path = nav.FindPath(from, target);
    // The first corner is the start itself and is dropped. Without a path the walk heads straight
    // for the target, so `corners` is never empty and `corners.back()` is valid.
    if (path.status != engine::NavMeshPathStatus::PathInvalid)
      corners.assign(path.corners.begin() + (path.corners.empty() ? 0 : 1), path.corners.end());
    if (corners.empty()) corners.push_back(target);
    corners.back() = target;
  };
  std::vector<engine::Vec3> corners;
  plan(corners);
  size_t next = 0;
  engine::Vec3 checkpoint = Feet();
  int sinceCheckpoint = 0, unstick = 0, unstickSide = 1, replans = 0;
  for (int frame = 0; frame < kWalkFrames; ++frame) {
    const engine::Vec3 at = Feet();
    if (Flat(at, target) <= within) {
      arrived_ = true;
      break;
    }
    while (next + 1 < corners.size() && Flat(at, corners[next]) < kCorner) ++next;
    const engine::Vec3 aim = corners[next];
    const engine::Vec3 d(aim.x - at.x, 0, aim.z - at.z);
    const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
    const float yaw = engine::WrapAngle(wantYaw - player().node().localEulerAngles().y);
    // Eyes a little down while walking, as a person looks ahead.
    const float pitch = 8 - player().Pitch();
    Turn(std::clamp(yaw, -kTurnPerFrame, kTurnPerFrame), std::clamp(pitch, -kTurnPerFrame, kTurnPerFrame));
    const bool close = Flat(at, aim) < 1.0f;
    // Near a corner the heading must be closer before stepping forward, as walking on while still
    // turning could carry the player past or around it.
    bool forward = std::abs(yaw) < (close ? 12.0f : 30.0f);
    int strafe = 0;
    if (unstick > 0) {
      --unstick;
      strafe = unstickSide;
      // While stepping aside, the sideways key is held for 20 frames and forward on every second
      // one, whatever the heading.
      forward = unstick % 2 == 0;
    }
    hands_->Walk(forward, strafe);
    // Not getting anywhere: a box or a customer in the way. Step aside and plan again.
    if (++sinceCheckpoint >= 40) {
      // Progress is judged every 40 frames, longer than the 15 that a half turn on the spot takes
      // at 12 degrees a frame. Each new plan swaps the side; after six the walk just carries on
      // until its frames run out.
      if (Flat(Feet(), checkpoint) < 0.15f && replans < 6) {
        unstick = 20;
        unstickSide = -unstickSide;
        ++replans;
        plan(corners);
        next = 0;
      }
      checkpoint = Feet();
      sinceCheckpoint = 0;
    }
    co_await engine::NextFrame{};
  }
  // Reached on arrival and on giving up alike, so no movement key stays held.
  hands_->StopWalking();
  if (!arrived_) Count("walkFailed");
}

engine::Routine AutoPlayer::LookAt(engine::Vec3 point, Predicate done, int maxFrames) {
  looked_ = false;
  for (int frame = 0; frame < maxFrames; ++frame) {
    // The turn goes on in each frame until `done` holds, which may be before the view is exactly
    // on the point.
    const bool onTarget = TurnTowards(point, 1.0f);
    if (done ? done() : onTarget) {
      looked_ = true;
      break;
    }
    co_await engine::NextFrame{};
  }
  hands_->LiftLook();
}

engine::Routine AutoPlayer::ClearView() {
  Character& p = player();
  const engine::SceneNode& eye = *p.cameraPoint;
  // The slight forward offset keeps the present heading. Straight up there would be no horizontal
  // direction, the wanted yaw would fall to 0, and the view would swing round.
  const engine::Vec3 up = eye.position() + eye.forward() * 0.2f + engine::Vec3(0, 5, 0);
  for (int frame = 0; frame < 40 && p.highlightObj; ++frame) {
    TurnTowards(up, 1.0f);
    co_await engine::NextFrame{};
  }
  hands_->LiftLook();
}

engine::Routine AutoPlayer::PressWhenShown(engine::Ref<engine::SceneNode> widget, int maxFrames) {
  pressed_ = false;
  for (int frame = 0; frame < maxFrames && !pressed_; ++frame) {
    // A press may be refused; it is then tried again on the next frame until maxFrames is used up.
    if (engine::SceneNode* w = widget.get(); w && Shown(w)) pressed_ = hands_->Press(*w);
    if (!pressed_) co_await engine::NextFrame{};
  }
}

engine::Routine AutoPlayer::Idle(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

engine::SceneNode* AutoPlayer::ButtonCalling(engine::SceneNode& root, const std::string& method) {
  for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
    if (!b->node().activeInHierarchy()) continue;
    for (const auto& call : b->clickCalls)
      if (call.method == method) return &b->node();
  }
  return nullptr;
}

// The arguments are taken by value because the routine outlives the call that starts it. The
// button is looked up anew each frame, and the wait ends early if `root` goes away.
engine::Routine AutoPlayer::PressCalling(engine::Ref<engine::SceneNode> root, std::string method, int maxFrames) {
  pressed_ = false;
  // Popups fade in before they take taps; the wait is in frames, as the game clock may stand.
  for (int frame = 0; frame < maxFrames && !pressed_ && root; ++frame) {
    if (engine::SceneNode* button = ButtonCalling(*root, method)) pressed_ = hands_->Press(*button);
    if (!pressed_) co_await engine::NextFrame{};
  }
}

engine::Routine AutoPlayer::ScrollTo(engine::Ref<engine::ScrollRect> list, engine::Ref<engine::SceneNode> row) {
  auto& ui = engine().RequireService<engine::UiEventSystem>();
  for (int tries = 0; tries < 12 && list && row; ++tries) {
    // The rectangles read below are current only once the layout has been updated after the last
    // drag.
    ui.UpdateLayout();
    auto* viewport = list->viewport ? list->viewport.get() : nullptr;
    auto* rowRect = row->GetComponent<engine::RectTransform>();
    if (!viewport || !rowRect) break;
    const engine::UiRect view = viewport->screenRect();
    const engine::UiRect r = rowRect->screenRect();
    if (r.min.y >= view.min.y - 0.5f && r.max.y <= view.max.y + 0.5f) break;
    const engine::Vec2 from = view.center();
    // One drag covers at most 0.4 of the window's height. In a window 500 high, a row centred 450
    // away takes a drag of 200, then another, which leaves it 50 from the centre.
    const float shift = std::clamp(r.center().y - view.center().y, -0.4f * view.height(), 0.4f * view.height());
    // The content follows the finger, so the drag runs opposite to where the row lies.
    ui.Drag(from, {from.x, from.y - shift}, 6);
    Count("scroll");
    for (int i = 0; i < 10; ++i) co_await engine::NextFrame{};
    // Stops the list from gliding on, so that the next try measures it at rest.
    if (list) list->StopMovement();
  }
}

}  // namespace Game::Scripts::AutoPlay
