#pragma once
// Plays the player through the engine's input the way a person does: look drags on the right of
// the screen, the movement stick, HUD buttons found by the coordinator command they are wired
// to, held or tapped. Works on the real gameplay scene at 1280 x 720.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "src/computer/SetPriceView.h"
#include "src/coordinator/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace grocer::testing {

class PlayerInput {
 public:
  static constexpr int kLookFinger = 7;
  static constexpr int kStickFinger = 8;
  static constexpr int kButtonFinger = 9;

  explicit PlayerInput(engine::Engine& e) : engine_(e) {}

  engine::Input& input() { return engine_.RequireService<engine::Input>(); }
  engine::UiEventSystem& ui() { return engine_.RequireService<engine::UiEventSystem>(); }
  Game::Scripts::GamePlay::Character::Player& player() { return *Game::Scripts::GameManager::instance->player; }
  float width() const { return static_cast<float>(engine_.device().screenWidth); }
  float height() const { return static_cast<float>(engine_.device().screenHeight); }

  /// One look drag: a finger down on the world, one move by `delta`, up; a frame for each.
  void Drag(engine::Vec2 from, engine::Vec2 delta) {
    input().InjectPointerDown(kLookFinger, from);
    engine_.Step();
    input().InjectPointerMove(kLookFinger, from + delta);
    engine_.Step();
    input().InjectPointerUp(kLookFinger, from + delta);
    engine_.Step();
  }

  /// Turns the view by the drags a person would make, in strokes that stay on the screen.
  void Turn(float yawDegrees, float pitchDegrees) {
    const float s = Game::Scripts::PlayerDataPref::PlayerSensitivity();
    float dx = yawDegrees / (s * static_cast<float>(player().aa)) * width();
    float dy = pitchDegrees / (s * static_cast<float>(player().ab)) * height();
    const engine::Vec2 start(0.66f * width(), 0.35f * height());
    const float reach = 0.3f * width();
    while (std::abs(dx) > 0.01f || std::abs(dy) > 0.01f) {
      const float sx = std::clamp(dx, -reach, reach);
      const float sy = std::clamp(dy, -reach, reach);
      Drag(start, {sx, sy});
      dx -= sx;
      dy -= sy;
    }
  }

  /// Turns until the view centre points at `point`.
  void LookAt(const engine::Vec3& point) {
    const engine::SceneNode& eye = *player().cameraPoint;
    const engine::Vec3 d = point - eye.position();
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));
    Turn(engine::WrapAngle(yaw - player().node().localEulerAngles().y), pitch - player().Pitch());
  }

  /// Screen centre of a HUD widget.
  engine::Vec2 CentreOf(engine::SceneNode& widget) {
    ui().UpdateLayout();
    return widget.GetComponent<engine::RectTransform>()->screenCenter();
  }

  /// Walks with the movement stick, steering by look drags, until the feet are within `within`
  /// of `target` (height ignored). False when it did not get there in `maxFrames`.
  bool WalkTo(const engine::Vec3& target, float within, int maxFrames = 1200) {
    engine::SceneNode* stickNode = Game::Scripts::GameManager::instance->joyStick.get();
    auto* stick = stickNode ? stickNode->GetComponentInChildren<engine::Joystick>() : nullptr;
    if (!stick) return false;
    const engine::Vec2 centre = CentreOf(stick->node());
    const float push = stick->node().GetComponent<engine::RectTransform>()->screenRect().size().y * 0.45f;
    for (int frame = 0; frame < maxFrames;) {
      const engine::Vec3 at = player().node().position();
      const engine::Vec3 d(target.x - at.x, 0, target.z - at.z);
      if (glm::length(d) <= within) return true;
      // Face the target, then push the stick forward for a short stretch.
      LookAt({target.x, player().cameraPoint->position().y, target.z});
      input().InjectPointerDown(kStickFinger, centre);
      input().InjectPointerMove(kStickFinger, centre + engine::Vec2(0, -push));
      const int stretch = std::clamp(static_cast<int>(glm::length(d) / 8.0f * 60.0f), 1, 20);
      for (int i = 0; i < stretch; ++i, ++frame) {
        engine_.Step();
        const engine::Vec3 now = player().node().position();
        if (glm::length(engine::Vec3(target.x - now.x, 0, target.z - now.z)) <= within) break;
      }
      input().InjectPointerUp(kStickFinger, centre + engine::Vec2(0, -push));
      engine_.Step();
      ++frame;
    }
    return false;
  }

  /// The HUD widget whose click or press runs the coordinator command `method`, or null.
  engine::SceneNode* Wired(const std::string& method) {
    engine::SceneNode* found = nullptr;
    engine_.scenes().active().ForEachNode([&](engine::SceneNode& n) {
      if (found) return;
      if (auto* b = n.GetComponent<engine::Button>())
        for (const auto& call : b->clickCalls)
          if (call.method == method) found = &n;
      if (auto* t = n.GetComponent<engine::EventTrigger>())
        for (auto& entry : t->entries())
          for (const auto& call : entry.calls)
            if (call.method == method) found = &n;
    });
    return found;
  }

  /// Taps the widget wired to `method`; true when the tap reached it.
  bool Press(const std::string& method) {
    engine::SceneNode* w = Wired(method);
    return w && ui().Press(*w);
  }

  /// Puts a finger down on the widget wired to `method` and keeps it there.
  bool HoldDown(const std::string& method) {
    engine::SceneNode* w = Wired(method);
    if (!w) return false;
    held_ = CentreOf(*w);
    input().InjectPointerDown(kButtonFinger, held_);
    return true;
  }
  void Lift() { input().InjectPointerUp(kButtonFinger, held_); }

  /// Declines the price popup with its close button when it is open: past the tutorial a slot
  /// that fills with a product priced at or below its cost offers it.
  void ClosePricePopupIfOpen() {
    auto* hud = Game::Scripts::MainUI::UIController::Instance();
    auto* view = hud ? hud->setPriceView.get() : nullptr;
    if (!view || !view->shown()) return;
    if (engine::SceneNode* close = view->node().Find("Content/BtnClose")) ui().Press(*close);
    engine_.Step();
  }

 private:
  engine::Engine& engine_;
  engine::Vec2 held_{0, 0};
};

}  // namespace grocer::testing
