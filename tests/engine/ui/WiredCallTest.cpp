// Calls wired in scene files: widgets run named component methods with fixed or own arguments.
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Writes down each call as text, so one list shows which methods ran, in what order and with which
// arguments.
struct Receiver : Component {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping"); }
  // The cast drops the decimals that to_string would add to a float, giving "rotate 90".
  void Rotate(float degrees) { calls.push_back("rotate " + std::to_string(static_cast<int>(degrees))); }
  void Music(bool on) { calls.push_back(on ? "music on" : "music off"); }
};

class WiredCallTest : public EngineTest {
 protected:
  // The names are registered before a test loads its scene, because the scene refers to the
  // component and its methods by these strings. The registry is global and the fixture is built
  // anew for each test, so the same names are registered repeatedly.
  WiredCallTest() {
    auto& r = ComponentRegistry::Global();
    r.Register<Receiver>("TestReceiver");
    r.RegisterMethod<Receiver>("Ping", &Receiver::Ping);
    r.RegisterMethod<Receiver>("Rotate", &Receiver::Rotate);
    r.RegisterMethod<Receiver>("Music", &Receiver::Music);
  }
  UiEventSystem& ui() { return engine->RequireService<UiEventSystem>(); }
  Receiver* receiver() { return scene().Find("Receiver")->GetComponent<Receiver>(); }
};

// Builds one wired call as JSON. The argument is pasted in as it stands, so a string has to bring
// its own quotes. The default, null, fixes no argument.
std::string Call(const std::string& method, const std::string& argument = "null") {
  return R"({"target":"/Receiver","component":"TestReceiver","method":")" + method + R"(","argument":)" + argument +
         "}";
}

TEST_F(WiredCallTest, ButtonsAndTogglesRunTheirWiredCalls) {
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {Node("Receiver", {Comp("TestReceiver")}),
       CanvasNode("Canvas",
                  {Node("Turn", {Rect(0, 0, 100, 50), Comp("Image"),
                                 Comp("Button", "{\"onClick\":[" + Call("Ping") + "," + Call("Rotate", "90") + "]}")}),
                   Node("Music", {Rect(200, 0, 100, 50), Comp("Image"),
                                  Comp("Toggle", "{\"onValueChanged\":[" + Call("Music") + "]}")})})}));
  // Both calls on the button run, in the order they are listed.
  EXPECT_TRUE(ui().Press("Canvas/Turn"));
  // No argument is fixed for Music, so it receives the toggle's own new state. The toggle starts
  // off, so the press passes true.
  EXPECT_TRUE(ui().Press("Canvas/Music"));
  EXPECT_EQ(receiver()->calls, (std::vector<std::string>{"ping", "rotate 90", "music on"}));
}

TEST_F(WiredCallTest, BrokenWiringIsLoggedAndSkipped) {
  // A missing method comes first, then an argument of the wrong type, and the good call last, so
  // it runs only if neither of the others ends the list.
  ASSERT_TRUE(
      LoadUiScene(*engine, {Node("Receiver", {Comp("TestReceiver")}),
                            CanvasNode("Canvas", {Node("Bad", {Rect(0, 0, 100, 50), Comp("Image"),
                                                               Comp("Button", "{\"onClick\":[" + Call("NoSuchMethod") +
                                                                                  "," + Call("Rotate", "\"left\"") +
                                                                                  "," + Call("Ping") + "]}")})})}));
  // Capturing begins after the scene has loaded, so both messages must be logged when the button
  // is pressed.
  LogCapture capture;
  ui().Press("Canvas/Bad");
  EXPECT_TRUE(capture.Contains("has no method \"NoSuchMethod\""));
  EXPECT_TRUE(capture.Contains("the argument does not fit"));
  EXPECT_EQ(receiver()->calls, std::vector<std::string>{"ping"}) << "the good call still runs";
}

}  // namespace
