// The platform's events as the window hands them over, turned into the input service's events:
// scan codes, points to pixels on high-DPI screens, mouse events made up from touches, touch
// fingers and their ids, game controllers plugged in and out, lost focus, a developer tap that
// keeps its presses; and the on-screen stick that waits for a touch screen.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PlatformInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Feeds raw platform events to a PlatformInput and checks what reaches the Input service, the UI
// and the game. Each test calls the platform's methods and then Step(), because input is read back
// only after the engine has run a step. The fixture loads a canvas with a button and a stick, and
// its listeners record clicks and finger ids. Tap stands between the platform and the game and
// decides, through its return values, whether a press is kept from the game. Injected keys skip
// the platform, so the stick can be driven without it.
class PlatformInputTest : public EngineTest {
 protected:
  // The members below are initialised before this body runs, so platform is built first and sees
  // the size through the device. The size turns finger fractions into pixels and canvas
  // rectangles, measured from the bottom, into screen rows: 720 - 100 - 100 = 520 is the button's
  // top edge.
  PlatformInputTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow, so the
  // scene is loaded here. The stick covers pixels 1000..1200 across and 520..720 down, which puts
  // the point (1100, 620) at its centre.
  void SetUp() override {
    // A button at pixels (200..300, 520..620), a touch-only stick at the bottom left.
    ASSERT_TRUE(LoadUiScene(
        *engine, {CanvasNode("Canvas", {Node("Button", {Rect(200, 100, 100, 100), Comp("Image"), Comp("Button")}),
                                        Node("Stick", {Rect(1000, 0, 200, 200), Comp("Image"),
                                                       Comp("Joystick", R"({"touchOnly":true})")})})}));
    scene().Find("Canvas/Button")->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    input().onFingerDown.AddListener([this](const Finger& f) { fingers.push_back(f.id); });
  }
  Input& input() { return engine->RequireService<Input>(); }

  PlatformInput platform{engine->RequireService<Input>(), engine->device()};
  int clicks = 0;
  // Ids in the order the fingers went down, so back() is the latest touch.
  std::vector<int> fingers;
};

TEST(KeyCodeTest, UsbScanCodesNameTheKeys) {
  // The rows take both ends of a run of keys, such as A = 4 and Z = 29, and note that Digit0
  // follows 9 at 39 instead of preceding 1. The last four must give None: a key with no name here,
  // zero, a negative code and one far too large.
  const std::vector<std::pair<int, Key>> cases = {
      {4, Key::A},       {29, Key::Z},   {30, Key::Digit1},      {39, Key::Digit0},  {40, Key::Enter},
      {41, Key::Escape}, {43, Key::Tab}, {44, Key::Space},       {58, Key::F1},      {69, Key::F12},
      {79, Key::Right},  {82, Key::Up},  {88, Key::KeypadEnter}, {98, Key::Keypad0}, {225, Key::LeftShift},
      {57, Key::None},   {0, Key::None}, {-3, Key::None},        {1000, Key::None}};
  for (const auto& [usage, key] : cases) EXPECT_EQ(KeyFromUsbUsage(usage), key) << usage;
}

TEST_F(PlatformInputTest, TheMouseArrivesInPixelsAndTouchMadeMouseEventsAreDropped) {
  // From here window points count double: (125, 140) becomes pixel (250, 280).
  platform.SetPixelScale(2);
  platform.MouseMotion({125, 140}, {3, 4}, false);
  Step();
  EXPECT_EQ(input().mousePosition(), Vec2(250, 280));
  // A press where the button event says, even with no motion to it.
  platform.MouseButton(1, true, {125, 285}, false);
  // Press and release both arrive before one Step, and must still count as a click.
  platform.MouseButton(1, false, {125, 285}, false);
  Step();
  EXPECT_EQ(clicks, 1) << "the button at pixels (250, 570)";
  EXPECT_EQ(input().mousePosition(), Vec2(250, 570));

  // What a platform makes up from a touch is not a second press.
  platform.MouseMotion({10, 10}, {0, 0}, true);
  // The last argument marks an event as made up from a touch. Position, button and wheel must each
  // be dropped: this press lies on the button and would otherwise raise clicks to 2.
  platform.MouseButton(1, true, {125, 285}, true);
  platform.MouseButton(1, false, {125, 285}, true);
  platform.MouseWheel({0, 1}, false, true);
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(input().mousePosition(), Vec2(250, 570));
  EXPECT_EQ(input().mouseWheel(), Vec2(0, 0));

  platform.MouseWheel({0, 2}, true, false);
  platform.MouseButton(3, true, {125, 285}, false);
  // A button number with no counterpart here must do no harm to the right button held just before
  // it.
  platform.MouseButton(7, true, {125, 285}, false);
  Step();
  EXPECT_EQ(input().mouseWheel(), Vec2(0, -2)) << "reversed wheels are turned back";
  EXPECT_TRUE(input().GetMouseButton(MouseButton::Right));

  platform.KeyEvent(26, true);  // W
  platform.KeyEvent(57, true);  // caps lock: no key of ours
  Step();
  EXPECT_TRUE(input().GetKey(Key::W));
  // No release was sent for W or the right button, so only the lost focus can let them go.
  platform.FocusLost();
  Step();
  EXPECT_FALSE(input().GetKey(Key::W)) << "nothing stays held when the window loses focus";
  EXPECT_FALSE(input().GetMouseButton(MouseButton::Right));
}

TEST_F(PlatformInputTest, FingersGetSmallIdsAndPixelPositionsAndShowTheStick) {
  auto* stick = scene().Find("Canvas/Stick")->GetComponent<Joystick>();
  Step();
  EXPECT_FALSE(stick->shown()) << "no touch screen seen yet";
  EXPECT_FALSE(engine->RequireService<UiEventSystem>().IsPointOverUI({1100, 620})) << "pointers pass through";
  // Injected straight into the service, so that no touch is involved and the stick stays hidden.
  input().InjectKey(Key::W, true);
  Step();
  EXPECT_EQ(stick->deflection(), Vec2(0, 1)) << "keys still drive the hidden stick";
  input().InjectKey(Key::W, false);

  // Fingers come as a device, a finger number and a position in fractions of the screen: (0.5,
  // 0.5) of 1280 x 720 is pixel (640, 360). The large platform numbers are mapped to ids from 0
  // up.
  platform.FingerDown(7, 9001, {0.5f, 0.5f});
  platform.FingerDown(7, 42, {0.1f, 0.2f});
  Step();
  EXPECT_TRUE(engine->device().hasTouchScreen);
  EXPECT_EQ(fingers, (std::vector<int>{0, 1}));
  // Stops the test here if the pointer is missing, since the next lines dereference it.
  ASSERT_TRUE(input().FindPointer(0));
  EXPECT_EQ(input().FindPointer(0)->position, Vec2(640, 360));
  EXPECT_EQ(input().FindPointer(1)->position, Vec2(128, 144));
  platform.FingerMotion(7, 9001, {0.6f, 0.5f});
  platform.FingerUp(7, 9001, {0.6f, 0.5f});
  // An unknown finger must be ignored and not end a pointer or free an id that another finger
  // holds.
  platform.FingerUp(7, 5, {0.6f, 0.5f});  // never went down
  Step();
  EXPECT_EQ(input().FindPointer(0)->position, Vec2(768, 360));
  // A lifted finger can still be found in the step that ended it, at its last position.
  EXPECT_EQ(input().FindPointer(0)->phase, PointerPhase::Ended);
  // Finger 42 still holds id 1, so the new touch gets the free id 0, though it comes from another
  // device. Fingers 42 and 77 make the two that are down.
  platform.FingerDown(3, 77, {0.2f, 0.2f});
  Step();
  EXPECT_EQ(fingers.back(), 0) << "the freed id comes back";
  EXPECT_EQ(platform.fingersDown(), 2u);

  EXPECT_TRUE(stick->shown()) << "a touch screen: the stick appears";
  EXPECT_TRUE(engine->RequireService<UiEventSystem>().IsPointOverUI({1100, 620}));
  platform.FocusLost();
  Step();
  EXPECT_EQ(platform.fingersDown(), 0u);
  // Lost focus cancels a touch instead of ending it, so the game can tell it from a finger that
  // was lifted.
  EXPECT_EQ(input().FindPointer(1)->phase, PointerPhase::Canceled);
}

TEST_F(PlatformInputTest, ControllersComeAndGoAndSticksScaleToOne) {
  platform.ControllerAdded(3);
  platform.ControllerAdded(8);
  // The range is lopsided, yet both ends must give exactly -1 and 1. In between, 16384 / 32767 is
  // 0.500015, hence the tolerance further down. Axis and button events name no pad, so all pads
  // feed one state.
  platform.ControllerAxis(GamepadAxis::LeftX, -32768);
  platform.ControllerAxis(GamepadAxis::LeftY, 16384);
  platform.ControllerAxis(GamepadAxis::RightTrigger, 32767);
  platform.ControllerButton(GamepadButton::North, true);
  Step();
  EXPECT_TRUE(input().gamepadConnected());
  EXPECT_EQ(input().GetGamepadAxis(GamepadAxis::LeftX), -1);
  EXPECT_NEAR(input().GetGamepadAxis(GamepadAxis::LeftY), 0.5f, 1e-3);
  EXPECT_EQ(input().GetGamepadAxis(GamepadAxis::RightTrigger), 1);
  EXPECT_TRUE(input().GetGamepadButton(GamepadButton::North));
  platform.ControllerRemoved(3);
  // This pad was never added. If removals were merely counted, this second one would bring two
  // pads down to none and the next check would fail.
  platform.ControllerRemoved(99);
  Step();
  EXPECT_TRUE(input().gamepadConnected()) << "one pad is still there";
  platform.ControllerRemoved(8);
  Step();
  EXPECT_FALSE(input().gamepadConnected());
  EXPECT_FALSE(input().GetGamepadButton(GamepadButton::North)) << "unplugging lets go";
  EXPECT_EQ(input().GetGamepadAxis(GamepadAxis::LeftX), 0);
}

// Keeps presses while `capture` is set, as the developer window does under the pointer.
class Tap : public InputTap {
 public:
  bool capture = false;
  std::vector<std::string> seen;
  // Moves return nothing, so a tap can watch them but not keep them. Only x is recorded, cut to a
  // whole number.
  void TapMouseMove(Vec2 p) override { seen.push_back("move " + std::to_string(static_cast<int>(p.x))); }
  bool TapMouseButton(MouseButton, bool down) override {
    seen.push_back(down ? "down" : "up");
    return capture;
  }
  bool TapKey(Key key, bool down) override {
    seen.push_back(std::string(KeyName(key)) + (down ? " down" : " up"));
    return capture;
  }
};

TEST_F(PlatformInputTest, ADeveloperTapKeepsItsPressesAndTheirReleases) {
  Tap tap;
  platform.SetTap(&tap);
  tap.capture = true;
  platform.MouseButton(1, true, {250, 570}, false);  // over the button
  // The press decides for its release. The tap kept the press, so the release is withheld too,
  // although the tap now returns false; otherwise the game would see a release without a press.
  tap.capture = false;                               // the pointer left the window meanwhile
  platform.MouseButton(1, false, {250, 570}, false);
  platform.KeyEvent(8, true);  // E
  // The reverse case: the game saw E go down, so the release must reach it whatever the tap
  // answers, or E would stay held.
  tap.capture = true;
  platform.KeyEvent(8, false);
  Step();
  EXPECT_EQ(clicks, 0) << "neither press nor release reached the game";
  EXPECT_FALSE(input().GetMouseButton(MouseButton::Left));
  EXPECT_FALSE(input().GetKey(Key::E)) << "a press the game saw is released for it too";
  EXPECT_EQ(tap.seen, (std::vector<std::string>{"move 250", "down", "up", "E down", "E up"}));
  // The tap is a local and the platform outlives it, so it is detached here. The same press and
  // release now click, which shows that the tap alone had stopped them.
  platform.SetTap(nullptr);
  platform.MouseButton(1, true, {250, 570}, false);
  platform.MouseButton(1, false, {250, 570}, false);
  Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
