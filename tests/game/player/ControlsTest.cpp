// The view and the controls: look drags scaled by the sensitivity setting with the pitch held in
// -30..60 degrees, the stick's side of the screen and bad deltas ignored, walking with the stick
// or the keys (speed and direction), the hold-to-confirm button, the camera follower and the
// camera order, the mouse, the centre reticle, the keys printed on buttons, and the head bob and
// field of view of the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "src/computer/UIStoreController.h"
#include "src/hud/SuggestPanel.h"
#include "src/player/ButtonHold.h"
#include "src/player/CameraFollow.h"
#include "src/player/DeepCamera.h"
#include "tests/game/player/PlayerFixture.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

class ControlsTest : public grocer::testing::PlayerTest {
 protected:
  float Yaw() { return player().node().localEulerAngles().y; }
  static float Turned(float from, float to) { return engine::WrapAngle(to - from); }
};

TEST_F(ControlsTest, LookDragsFollowTheSensitivity) {
  struct Case {
    float sensitivity;
    engine::Vec2 delta;  // pixels on a 1280 x 720 screen
    float yaw, pitch;    // degrees turned
  };
  // aa = 300 and ab = 150 degrees for a full-screen drag at sensitivity 1.
  const Case cases[] = {
      {0.5f, {128, 0}, 15, 0},  {1.0f, {128, 0}, 30, 0},  {0.25f, {-256, 0}, -15, 0},
      {0.5f, {0, 72}, 0, 7.5f}, {1.0f, {0, -72}, 0, -15}, {0.1f, {640, 0}, 15, 0},
  };
  for (const Case& c : cases) {
    PlayerDataPref::SetPlayerSensitivity(c.sensitivity);
    Stand({0, 0, 4}, {0, 1.6f, 6});
    const float yaw = Yaw();
    const float pitch = player().Pitch();
    in.Drag({800, 250}, c.delta);
    EXPECT_NEAR(Turned(yaw, Yaw()), c.yaw, 0.05f) << c.sensitivity << " " << c.delta.x;
    EXPECT_NEAR(player().Pitch() - pitch, c.pitch, 0.05f) << c.sensitivity << " " << c.delta.y;
    EXPECT_NEAR(player().node().localEulerAngles().x, 0, 1e-3) << "the body stays upright";
  }
}

TEST_F(ControlsTest, PitchStaysWithinItsLimitsAndBadTouchesDoNothing) {
  PlayerDataPref::SetPlayerSensitivity(1);
  Stand({0, 0, 4}, {0, 1.6f, 6});
  for (int i = 0; i < 6; ++i) in.Drag({800, 100}, {0, 400});
  EXPECT_NEAR(player().Pitch(), Player::kMaxPitch, 1e-3) << "looking down stops at 60";
  for (int i = 0; i < 12; ++i) in.Drag({800, 600}, {0, -400});
  EXPECT_NEAR(player().Pitch(), Player::kMinPitch, 1e-3) << "looking up stops at -30";

  const float yaw = Yaw();
  const float pitch = player().Pitch();
  in.Drag({300, 250}, {300, 100});
  EXPECT_NEAR(Yaw(), yaw, 1e-3) << "a touch that begins on the stick's side never turns the view";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine::Finger bad{1, {800, 300}, {nan, 10}, {800, 300}, 0};
  player().OnFingerHeld(bad);
  bad.delta = {std::numeric_limits<float>::infinity(), 0};
  player().OnFingerHeld(bad);
  EXPECT_NEAR(Yaw(), yaw, 1e-3);
  EXPECT_NEAR(player().Pitch(), pitch, 1e-3);
  EXPECT_TRUE(std::isfinite(player().node().position().x));

  player().Lock();
  in.Drag({800, 250}, {200, 0});
  EXPECT_NEAR(Yaw(), yaw, 1e-3) << "a locked player does not look around";
  player().Release();
}

TEST_F(ControlsTest, TheStickWalksAlongTheViewAndAcceleratesWhileHeld) {
  engine::SceneNode& stick = *gm().joyStick;
  const engine::Vec2 centre = in.CentreOf(stick);
  const float radius = stick.GetComponent<engine::RectTransform>()->screenRect().size().y * 0.5f;
  Stand({0, 0, 3}, {0, 1.6f, 8});
  Step(5);
  const engine::Vec3 start = player().node().position();
  in.input().InjectPointerDown(grocer::testing::PlayerInput::kStickFinger, centre);
  in.input().InjectPointerMove(grocer::testing::PlayerInput::kStickFinger, centre + engine::Vec2(0, -radius * 0.4f));
  Step(30);
  EXPECT_NEAR(player().speed, Player::kRestSpeed + 1.0f, 0.1f) << "2 per second faster";
  const engine::Vec3 half = player().node().position();
  EXPECT_GT(half.z - start.z, 3.0f) << "a small push walks at full speed";
  EXPECT_NEAR(half.x, start.x, 0.01f);
  Step(30);
  EXPECT_NEAR(player().speed, player().maxSpeed, 1e-3) << "capped";
  in.input().InjectPointerUp(grocer::testing::PlayerInput::kStickFinger, centre);
  Step();
  EXPECT_EQ(player().speed, Player::kRestSpeed);
  const engine::Vec3 stop = player().node().position();
  Step(10);
  EXPECT_NEAR(glm::distance(player().node().position(), stop), 0, 1e-3) << "released: standing";
  EXPECT_NEAR(stop.y, 0, 0.05f) << "on the floor";

  // The keys drive the same stick: D strafes along the view's right.
  Stand({0, 0, 5}, {5, 1.6f, 5});  // facing +x, so right is -z
  const engine::Vec3 before = player().node().position();
  in.input().InjectKey(engine::Key::D, true);
  Step(20);
  in.input().InjectKey(engine::Key::D, false);
  Step();
  const engine::Vec3 after = player().node().position();
  EXPECT_LT(after.z - before.z, -1.5f);
  EXPECT_NEAR(after.x, before.x, 0.01f);

  // A locked player hides the stick and does not walk.
  player().Lock();
  EXPECT_FALSE(stick.activeSelf());
  in.input().InjectKey(engine::Key::W, true);
  Step(20);
  in.input().InjectKey(engine::Key::W, false);
  EXPECT_NEAR(glm::distance(player().node().position(), after), 0, 1e-3);
  player().Release();
  EXPECT_TRUE(stick.activeSelf());
}

TEST_F(ControlsTest, AHoldButtonRunsItsActionOnceAfterTheFullHold) {
  engine::SceneNode* canvas = scene().Find("HUD");
  engine::SceneNode* node = NewNode("Hold", canvas);
  auto* rect = node->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {200, 200};
  node->AddComponent<engine::Image>();
  node->AddComponent<engine::EventTrigger>();
  auto* hold = node->AddComponent<ButtonHold>();
  auto* fill = NewNode("Fill", node)->AddComponent<engine::Image>();
  hold->fill = fill;
  Step();
  const engine::Vec2 at = in.CentreOf(*node);
  int done = 0;
  auto press = [&](int frames) {
    in.input().InjectPointerDown(5, at);
    Step(frames);
    in.input().InjectPointerUp(5, at);
    Step();
  };
  press(90);
  EXPECT_EQ(done, 0) << "an unarmed button ignores presses";
  EXPECT_FALSE(hold->onDown);

  hold->TurnOn([&] { ++done; }, 1);
  in.input().InjectPointerDown(5, at);
  Step(30);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
  in.input().InjectPointerUp(5, at);
  Step();
  EXPECT_EQ(done, 0) << "released early";
  EXPECT_EQ(fill->fillAmount(), 0);

  press(90);
  EXPECT_EQ(done, 1) << "once, also with the finger lifted afterwards";
  EXPECT_FALSE(hold->isInit) << "a completed hold disarms";
  press(90);
  EXPECT_EQ(done, 1);
}

TEST_F(ControlsTest, TheFollowerEasesTowardItsTargetAndTheCameraOrderIsSet) {
  engine::SceneNode* target = NewNode("Target");
  target->SetPosition({10, 0, 0});
  target->SetEulerAngles({0, 90, 0});
  engine::SceneNode* rig = NewNode("Rig");
  auto* follow = rig->AddComponent<CameraFollow>();
  follow->playerCameraTransform = target;
  follow->smoothSpeed = 6;  // a tenth of the way per frame at 60 Hz
  follow->smoothRotate = 6;
  auto* cam = rig->AddComponent<engine::Camera>();
  auto* order = rig->AddComponent<DeepCamera>();
  order->cam = cam;
  Step();
  EXPECT_EQ(cam->depth, DeepCamera::kDepth);
  EXPECT_NEAR(rig->position().x, 1.0f, 1e-3) << "a tenth of the way";
  Step(120);
  EXPECT_NEAR(rig->position().x, 10, 0.01f);
  EXPECT_LT(engine::AngleBetween(rig->rotation(), target->rotation()), 0.1f);
}

}  // namespace

TEST_F(ControlsTest, TheMouseLooksFromAnywhereAndTheCapturedMouseAcrossTheWindow) {
  PlayerDataPref::SetPlayerSensitivity(1);
  Stand({0, 0, 4}, {0, 1.6f, 6});
  auto& input = in.input();
  // A drag with the button held, begun where a touch would be the stick's: 128 of 1280 pixels.
  float yaw = Yaw();
  engine::Vec2 from(100, 0);
  while (from.y < 700 && in.ui().Raycast(from)) from.y += 10;  // a spot of the world, not a widget
  ASSERT_LT(from.y, 700);
  input.InjectMouseMove(from);
  input.InjectMouseButton(engine::MouseButton::Left, true);
  Step();
  input.InjectMouseMove(from + engine::Vec2(128, 0));
  Step();
  input.InjectMouseButton(engine::MouseButton::Left, false);
  Step();
  EXPECT_NEAR(Turned(yaw, Yaw()), 30, 0.05f) << "the mouse has no stick to keep clear";

  // Captured, every motion looks, wherever the hidden cursor would be.
  input.SetMouseCaptured(true);
  yaw = Yaw();
  const float pitch = player().Pitch();
  input.InjectMouseMove({5, 700}, {-128, 36});
  Step();
  EXPECT_NEAR(Turned(yaw, Yaw()), -30, 0.05f);
  EXPECT_NEAR(player().Pitch() - pitch, 7.5f, 0.05f);
  input.SetMouseCaptured(false);
}

TEST_F(ControlsTest, TheReticleShowsWhatAClickWouldHit) {
  engine::Image* reticle = hud().reticle.get();
  ASSERT_NE(reticle, nullptr);
  LookAway();
  Step();
  EXPECT_TRUE(reticle->node().activeInHierarchy());
  const float idle = reticle->GetComponent<engine::RectTransform>()->sizeDelta.x;
  Stand({8, 0, 3.8f}, {8, 0.6f, 2.4f});  // the computer in reach
  Step();
  EXPECT_GT(reticle->GetComponent<engine::RectTransform>()->sizeDelta.x, idle) << "it grows over a target";
  EXPECT_FALSE(reticle->raycastTarget) << "it never takes a click itself";
  player().Lock();
  Step();
  EXPECT_FALSE(reticle->node().activeInHierarchy()) << "hidden while the player is busy";
  player().Release();
}

TEST_F(ControlsTest, KeysPressTheButtonsTheyArePrintedOnAndEscClosesTheTopPanel) {
  auto& input = in.input();
  auto press = [&](engine::Key key) {
    input.InjectKey(key, true);
    Step();
    input.InjectKey(key, false);
    Step();
  };
  // Every context button a player presses declares its key, and buttons that can show together
  // never share one unless they do the same thing.
  std::map<std::string, std::string> methodOfKey;
  for (auto* b : scene().Find("HUD/DefaultButtons")->GetComponentsInChildren<engine::Button>(true)) {
    const engine::SceneNode* n = &b->node();
    if (n->parent()->name() == "MoveShelfGroup") continue;
    EXPECT_NE(b->shortcutKey(), engine::Key::None) << n->name();
    const std::string method = b->clickCalls.empty() ? "" : b->clickCalls.front().method;
    auto [it, added] = methodOfKey.emplace(b->shortcut, method);
    if (!added && it->second != method) {
      // E and C each act on the one thing in view and R on the box as it is: one button shows.
      EXPECT_TRUE(b->shortcut == "E" || b->shortcut == "C" || b->shortcut == "R") << b->shortcut << " on " << n->name();
    }
  }

  Stand({8, 0, 3.8f}, {8, 0.6f, 2.4f});  // the computer in reach
  ASSERT_TRUE(hud().btnComputer->activeInHierarchy());
  press(engine::Key::C);
  ASSERT_TRUE(hud().uIStoreController->IsOpen()) << "C on the computer button opens it";
  // A suggestion over the computer: Esc closes it first, then the computer.
  hud().suggestPanel->ShowEnergy("test");
  Step(20);
  ASSERT_TRUE(hud().suggestPanel->shown());
  press(engine::Key::Escape);
  Step(20);
  EXPECT_FALSE(hud().suggestPanel->shown());
  EXPECT_TRUE(hud().uIStoreController->IsOpen());
  press(engine::Key::Escape);
  EXPECT_FALSE(hud().uIStoreController->IsOpen());
  press(engine::Key::Escape);  // nothing open: nothing happens
  EXPECT_EQ(player().state, Player::STATE::IDLE);
}

TEST_F(ControlsTest, WalkingIntoTheWallsNeverPutsTheEyesInsideThem) {
  auto& physics = engine->RequireService<engine::PhysicsWorld>();
  auto& input = in.input();
  // From the middle of the floor, walk at each wall, and into the corners, for three seconds.
  const float headings[] = {0, 45, 90, 135, 180, 225, 270, 315};
  for (float heading : headings) {
    Stand({0, 0, 6}, {0, 1.6f, 6});
    player().node().SetLocalEulerAngles({0, heading, 0});
    input.InjectKey(engine::Key::W, true);
    for (int frame = 0; frame < 180; ++frame) {
      Step();
      const engine::Vec3 eye = player().cameraPoint->position();
      // The camera's near plane is 5 cm ahead: twice that stays clear of every solid collider.
      for (engine::Collider* c :
           physics.OverlapSphere(eye, 0.1f, engine::LayerMask::Everything(), engine::QueryTriggerInteraction::Ignore))
        if (!c->node().IsChildOf(&player().node()) && &c->node() != &player().node())
          ADD_FAILURE() << "heading " << heading << ": the eyes are inside " << c->node().path();
    }
    input.InjectKey(engine::Key::W, false);
    Step();
    const engine::Vec3 at = player().node().position();
    EXPECT_GT(glm::distance(at, engine::Vec3(0, 0, 6)), 2.0f) << "heading " << heading << ": it walked";
    EXPECT_LT(glm::distance(at, engine::Vec3(0, 0, 6)), 20.0f) << "heading " << heading << ": a wall stopped it";
  }
}

// The camera rises and falls while the player walks and settles when they stop; the view origin
// that targeting casts from never moves with it; with head bob off the camera keeps still.
TEST_F(ControlsTest, HeadBobMovesOnlyTheCameraWhileWalkingAndCanBeSwitchedOff) {
  engine::SceneNode& camera = *scene().Find("Player/CameraPoint/Main Camera");
  const auto walk = [&](int frames) {
    float lowest = 0, highest = 0;
    in.input().InjectKey(engine::Key::W, true);
    for (int i = 0; i < frames; ++i) {
      Step();
      lowest = std::min(lowest, camera.localPosition().y);
      highest = std::max(highest, camera.localPosition().y);
      EXPECT_EQ(player().cameraPoint->localPosition().y, 1.6f);
    }
    in.input().InjectKey(engine::Key::W, false);
    return highest - lowest;
  };
  Stand({0, 0, 3}, {0, 1.6f, 8});
  EXPECT_GT(walk(40), 0.04f) << "up and down with the steps";
  Step(120);
  EXPECT_NEAR(camera.localPosition().y, 0, 1e-3) << "settled at rest";

  auto& settings = engine::DesktopSettings::Of(*engine);
  settings.SetHeadBob(false);
  settings.SetFieldOfView(80);
  EXPECT_EQ(camera.GetComponent<engine::Camera>()->fieldOfView, 80) << "at once";
  Stand({0, 0, 3}, {0, 1.6f, 8});
  EXPECT_NEAR(walk(40), 0, 1e-4);
}
