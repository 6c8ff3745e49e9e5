// The input service as the player controller and HUD use it: the on-screen stick and its
// desktop keys, the finger-held gesture that turns the view (never for fingers that start on a
// widget), per-frame polling, and the desktop and gamepad mappings onto the same events.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Loads a small canvas and records what the input service reports: stick moves and releases in
// their own members, finger events as lines of text in the log, so that a whole gesture can be
// compared in one go.
class InputTest : public EngineTest {
 protected:
  InputTest() {
    // Set in the constructor, which runs before SetUp, so the canvas is laid out for this screen
    // size.
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  void SetUp() override {
    // A 200 x 200 stick at (100, 100), a button at the right, a text field at the top, a
    // button over the screen centre (where the gamepad taps).
    ASSERT_TRUE(LoadUiScene(
        *engine,
        {CanvasNode("Canvas",
                    {Node("Stick",
                          {Rect(100, 100, 200, 200), Comp("Image"),
                           Comp("Joystick", R"({"handle":"/Canvas/Stick/Handle","deadZone":0.2})")},
                          {Node("Handle", {Comp("RectTransform", R"({"sizeDelta":[40,40]})"), Comp("Image")})}),
                     Node("Button", {Rect(1000, 100, 100, 100), Comp("Image"), Comp("Button")}),
                     Node("Centre", {Rect(600, 320, 80, 80), Comp("Image"), Comp("Button")}),
                     Node("Field", {Rect(100, 600, 300, 50), Comp("Image"), Comp("InputField")})})}));
    stick = scene().Find("Canvas/Stick")->GetComponent<Joystick>();
    stick->onMove.AddListener([this](Vec2 d) { moves.push_back(d); });
    stick->onRelease.AddListener([this] { ++releases; });
    input().onFingerDown.AddListener([this](const Finger& f) { log.push_back("down " + std::to_string(f.id)); });
    input().onFingerHeld.AddListener([this](const Finger& f) {
      // Cut to whole pixels, so that the text compares exactly.
      log.push_back("held " + std::to_string(f.id) + " " + std::to_string(static_cast<int>(f.delta.x)) + "," +
                    std::to_string(static_cast<int>(f.delta.y)));
    });
    input().onFingerUp.AddListener([this](const Finger& f) { log.push_back("up " + std::to_string(f.id)); });
  }
  Input& input() { return engine->RequireService<Input>(); }
  UiEventSystem& ui() { return engine->RequireService<UiEventSystem>(); }
  // Turns canvas coordinates, where y grows upwards, into pointer coordinates, where it grows
  // downwards. Offsets added to the result are therefore negative for up.
  Vec2 At(float x, float y) { return ScreenAt(*engine, x, y); }
  static void ExpectNear(Vec2 a, Vec2 b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  }

  Joystick* stick = nullptr;
  std::vector<Vec2> moves;
  int releases = 0;
  std::vector<std::string> log;
};

TEST_F(InputTest, TheStickReportsItsDeflectionClampedAndItsRelease) {
  // Middle of the 200 x 200 stick. Its reach is 100 pixels, so a finger 50 away gives a deflection
  // of 0.5.
  const Vec2 centre = At(200, 200);
  input().InjectPointerDown(0, centre + Vec2(50, -50));  // right and up
  Step();
  ExpectNear(stick->deflection(), {0.5f, 0.5f}, "half way up and right");
  ASSERT_EQ(moves.size(), 1u);
  ExpectNear(scene().Find("Canvas/Stick/Handle")->GetComponent<RectTransform>()->anchoredPosition, {50, 50});

  input().InjectPointerMove(0, centre + Vec2(300, 0));
  Step(2);
  ExpectNear(stick->deflection(), {1, 0}, "clamped to the rim");
  // One report from the first frame and one for each of the two just stepped, though the finger
  // moved only once.
  EXPECT_EQ(moves.size(), 3u) << "reported every frame while deflected";

  // 10 of 100 pixels is 0.1, below the dead zone of 0.2. That counts as a release even with the
  // finger still down.
  input().InjectPointerMove(0, centre + Vec2(10, 0));
  Step();
  ExpectNear(stick->deflection(), {0, 0}, "inside the dead zone");
  EXPECT_EQ(releases, 1);
  // Both events arrive before the same Step, so the deflection is back at zero when the frame ends
  // and only the release count shows that something happened.
  input().InjectPointerMove(0, centre + Vec2(0, 100));
  input().InjectPointerUp(0, centre + Vec2(0, 100));
  Step();
  ExpectNear(stick->deflection(), {0, 0});
  EXPECT_EQ(releases, 2) << "down-and-back within a frame still ends in a release";
  EXPECT_TRUE(log.empty()) << "a finger on the stick never turns the view";

  // Hiding the stick while it is held releases it.
  input().InjectPointerDown(1, centre + Vec2(-80, 0));
  Step();
  // The dead zone cuts off small values but does not rescale the rest: 80 pixels stay 0.8.
  ExpectNear(stick->deflection(), {-0.8f, 0});
  // The release comes out of this call itself, without a frame, so a listener is not left with a
  // stick that seems held.
  stick->node().SetActive(false);
  EXPECT_EQ(releases, 3);
  ExpectNear(stick->deflection(), {0, 0});
}

TEST_F(InputTest, KeysAndTheLeftStickDriveTheJoystick) {
  input().InjectKey(Key::W, true);
  Step();
  ExpectNear(stick->deflection(), {0, 1}, "W is forward");
  input().InjectKey(Key::D, true);
  Step();
  // Two keys would add up to (1, 1), which is 1.41 long; it is scaled back to length 1.
  ExpectNear(stick->deflection(), {0.70710678f, 0.70710678f}, "diagonals are no faster");
  input().InjectKey(Key::W, false);
  input().InjectKey(Key::D, false);
  input().InjectKey(Key::Left, true);
  Step();
  ExpectNear(stick->deflection(), {-1, 0}, "arrows too");
  input().InjectKey(Key::Left, false);
  Step();
  ExpectNear(stick->deflection(), {0, 0});
  // Going from W and D straight to Left within one frame was no release; only letting go of the
  // last key was.
  EXPECT_EQ(releases, 1);

  input().InjectGamepadConnected(true);
  // Together the two axes are 0.14 long, still under 0.2.
  input().InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);
  input().InjectGamepadAxis(GamepadAxis::LeftY, 0.1f);
  Step();
  ExpectNear(stick->deflection(), {0, 0}, "a resting stick's wobble falls in the dead zone");
  input().InjectGamepadAxis(GamepadAxis::LeftX, 0);
  // The gamepad's vertical axis is negative when pushed up, so it is flipped on the way to the
  // stick.
  input().InjectGamepadAxis(GamepadAxis::LeftY, -1);  // pushed up
  Step();
  ExpectNear(stick->deflection(), {0, 1});
  input().InjectGamepadAxis(GamepadAxis::LeftY, 0);
  Step();
  EXPECT_EQ(releases, 2);

  // Typing into a field does not walk; a hidden stick does not move.
  ASSERT_TRUE(ui().Press("Canvas/Field"));
  input().InjectKey(Key::W, true);
  Step();
  ExpectNear(stick->deflection(), {0, 0}, "W typed into a field");
  // W is still down, so the walk begins as soon as the field lets go, without a new key event.
  ui().SetSelected(nullptr);
  Step();
  ExpectNear(stick->deflection(), {0, 1});
  stick->node().SetActive(false);
  // W remains held here too; the empty list shows that hiding the stick is enough to stop the
  // reports.
  moves.clear();
  Step();
  EXPECT_TRUE(moves.empty());
}

TEST_F(InputTest, TheFingerHeldGestureReportsMovementSinceTheLastEvent) {
  input().InjectPointerDown(4, {700, 400});
  Step();
  input().InjectPointerMove(4, {710, 395});
  // Both moves fall into one frame and are reported as one: from (700, 400) to (720, 390) is
  // 20,-10. The quiet frame after it still reports 0,0, and the movement up to the lift comes
  // before "up".
  input().InjectPointerMove(4, {720, 390});
  Step();
  Step();
  input().InjectPointerUp(4, {725, 390});
  Step();
  EXPECT_EQ(log,
            (std::vector<std::string>{"down 4", "held 4 0,0", "held 4 20,-10", "held 4 0,0", "held 4 5,0", "up 4"}));

  // A finger that starts on a button is the button's: no gesture, and it clicks.
  log.clear();
  int clicks = 0;
  scene().Find("Canvas/Button")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  input().InjectPointerDown(5, At(1050, 150));
  Step();
  // Which widget a finger belongs to is settled where it goes down and is known both to the UI and
  // to the pointer's record.
  EXPECT_TRUE(ui().IsPointerOverUI(5));
  ASSERT_NE(input().FindPointer(5), nullptr);
  EXPECT_TRUE(input().FindPointer(5)->overUI);
  input().InjectPointerMove(5, At(1055, 150));
  Step();
  input().InjectPointerUp(5, At(1055, 150));
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(clicks, 1);

  // The mouse's left button drags the view the same way.
  input().InjectMouseMove({700, 300});
  input().InjectMouseButton(MouseButton::Left, true);
  input().InjectMouseMove({730, 300});
  Step();
  input().InjectMouseButton(MouseButton::Left, false);
  Step();
  // The mouse has the id -1 and cannot be mixed up with the touches, which use ids from 0 here.
  EXPECT_EQ(log, (std::vector<std::string>{"down -1", "held -1 30,0", "up -1"}));

  // The captured mouse looks with every motion, through a finger at the screen centre.
  log.clear();
  // Tab switches the capture on, and the second press below switches it off. Press and release in
  // one frame are enough.
  input().InjectKey(Key::Tab, true);
  input().InjectKey(Key::Tab, false);
  // A captured mouse is read by its relative motion, since the position stays put: twice 4,-2
  // makes 8,-4. The next frame has no motion and adds no line.
  input().InjectMouseMove({0, 0}, {4, -2});
  input().InjectMouseMove({0, 0}, {4, -2});
  Step();
  EXPECT_TRUE(input().mouseCaptured());
  Step();
  input().InjectKey(Key::Tab, true);
  Step();
  EXPECT_FALSE(input().mouseCaptured());
  EXPECT_EQ(log, (std::vector<std::string>{"down -3", "held -3 8,-4", "up -3"}));
}

TEST_F(InputTest, PollingSeesEachEventForOneFrame) {
  input().InjectKey(Key::Space, true);
  // Handles the queue outside a frame. The key must not be used up here, or the game would miss it
  // when its frame comes.
  input().ProcessPending();
  EXPECT_FALSE(input().GetKeyDown(Key::Space)) << "events between frames count for the next one";
  Step();
  EXPECT_TRUE(input().GetKeyDown(Key::Space));
  EXPECT_TRUE(input().GetKey(Key::Space));
  Step();
  // Down and up hold for a single frame, while GetKey stays true as long as the key is held.
  EXPECT_FALSE(input().GetKeyDown(Key::Space));
  EXPECT_TRUE(input().GetKey(Key::Space));
  input().InjectKey(Key::Space, false);
  Step();
  EXPECT_TRUE(input().GetKeyUp(Key::Space));

  // A pointer that is not there reads as Canceled, so the check for one that has gone asks for
  // null directly.
  auto phase = [&](int id) {
    return input().FindPointer(id) ? input().FindPointer(id)->phase : PointerPhase::Canceled;
  };
  input().InjectPointerDown(2, {700, 100});
  Step();
  EXPECT_EQ(phase(2), PointerPhase::Began);
  EXPECT_EQ(input().primaryPointer()->id, 2);
  Step();
  EXPECT_EQ(phase(2), PointerPhase::Stationary);
  input().InjectPointerMove(2, {703, 104});
  Step();
  EXPECT_EQ(phase(2), PointerPhase::Moved);
  ExpectNear(input().FindPointer(2)->delta, {3, 4});
  input().InjectPointerUp(2, {703, 104});
  Step();
  EXPECT_EQ(phase(2), PointerPhase::Ended);
  // An ended pointer stays for one frame, so that polling code can see the end, and is removed in
  // the next.
  Step();
  EXPECT_EQ(input().FindPointer(2), nullptr);

  // A tap from the helpers shows up in the next frame as a touch that began and ended.
  ui().Tap({700, 100}, 9);
  Step();
  ASSERT_NE(input().FindPointer(9), nullptr);
  // Beginning and end share a frame and the phase can show only the last, so the flag keeps the
  // fact that it began.
  EXPECT_TRUE(input().FindPointer(9)->began);
  EXPECT_EQ(phase(9), PointerPhase::Ended);

  // Losing focus lets go of everything.
  input().InjectKey(Key::A, true);
  input().InjectPointerDown(3, {700, 100});
  Step();
  input().InjectFocusLost();
  Step();
  EXPECT_FALSE(input().GetKey(Key::A));
  EXPECT_EQ(phase(3), PointerPhase::Canceled);
  // The finger is also lifted for the listeners, so none of them waits for an end that will not
  // arrive.
  EXPECT_EQ(log.back(), "up 3");
}

TEST_F(InputTest, TheGamepadLooksWithTheRightStickAndTapsAtTheCentre) {
  input().InjectGamepadConnected(true);
  input().InjectGamepadAxis(GamepadAxis::RightX, 1);
  Step();
  // Centring the stick ends the look and lifts its finger, which has the id -4.
  input().InjectGamepadAxis(GamepadAxis::RightX, 0);
  Step();
  // Full deflection turns at the look speed: 900 pixels a second, 15 in a 60 Hz frame.
  EXPECT_EQ(log, (std::vector<std::string>{"down -4", "held -4 15,0", "up -4"}));

  int clicks = 0;
  scene().Find("Canvas/Centre")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  // The tap lands at (640, 360), the middle of the screen, inside the button covering 600 to 680
  // across and 320 to 400 up.
  input().InjectGamepadButton(GamepadButton::South, true);
  input().InjectGamepadButton(GamepadButton::South, false);
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(input().GetGamepadButtonUp(GamepadButton::South));
}

// The player moved "press" from E to F and "walk" from W to Up: the game still speaks of E and W.
TEST_F(InputTest, BoundKeysReachTheGameAsTheirActionsDefaultKeys) {
  KeyBindings& keys = input().keyBindings;
  ASSERT_TRUE(keys.Define("walk", "_walk", Key::W));
  ASSERT_TRUE(keys.Define("press", "_press", Key::E));
  EXPECT_FALSE(keys.Define("again", "_again", Key::E)) << "one key, one action";
  EXPECT_FALSE(keys.Define("quit", "_quit", Key::Escape)) << "Esc stays the window's";
  auto* button = scene().Find("Canvas/Button")->GetComponent<Button>();
  // The shortcut names the action's default key and is left alone when the player picks another.
  button->shortcut = "E";
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });

  EXPECT_EQ(keys.Bind("press", Key::F), KeyBindings::BindResult::Bound);
  EXPECT_EQ(keys.Bind("walk", Key::Up), KeyBindings::BindResult::Bound);
  const KeyBindings::Action* holder = nullptr;
  // F already belongs to "press", so the binding is refused and the action holding the key is
  // handed back, for a message to the player.
  EXPECT_EQ(keys.Bind("walk", Key::F, &holder), KeyBindings::BindResult::InUse);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name, "press");
  for (Key reserved : {Key::Escape, Key::Digit3, Key::Backspace, Key::F11, Key::None})
    EXPECT_EQ(keys.Bind("walk", reserved), KeyBindings::BindResult::Reserved) << KeyName(reserved);
  EXPECT_EQ(keys.Bind("nobody", Key::J), KeyBindings::BindResult::UnknownAction);
  // Goes from the default key to the one the player has to press.
  EXPECT_EQ(keys.PressedKey(Key::E), Key::F) << "the key cap shows the key to press";

  input().InjectKey(Key::E, true);
  input().InjectKey(Key::E, false);
  Step();
  EXPECT_EQ(clicks, 0) << "E no longer presses";
  input().InjectKey(Key::F, true);
  Step();
  EXPECT_EQ(clicks, 1);
  // Polling is translated as well: with F down the game sees E, and asking for F itself gives
  // false.
  EXPECT_TRUE(input().GetKey(Key::E));
  EXPECT_FALSE(input().GetKey(Key::F));
  // Losing focus has to release the key under its translated name, or E would stay down for the
  // game.
  input().InjectFocusLost();
  Step();
  EXPECT_FALSE(input().GetKey(Key::E)) << "released with the focus";

  input().InjectKey(Key::W, true);
  Step();
  ExpectNear(input().MoveVector(), {0, 0}, "W walks no more");
  input().InjectKey(Key::W, false);
  input().InjectKey(Key::Up, true);
  Step();
  ExpectNear(input().MoveVector(), {0, 1}, "Up walks forward");
  input().InjectKey(Key::Up, false);

  // The settings panel waiting for a key takes the next one before anything else does.
  Key captured = Key::None;
  // The callback gets the key as pressed, F and not E, because this is what a new binding must
  // store. The button is not clicked, and the capture ends after one key.
  input().CaptureNextKey([&captured](Key k) { captured = k; });
  input().InjectKey(Key::F, true);
  input().InjectKey(Key::F, false);
  Step();
  EXPECT_EQ(captured, Key::F);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().capturingKey());

  // Back to the defaults, so the physical E presses the button again.
  keys.ResetAll();
  input().InjectKey(Key::E, true);
  Step();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
