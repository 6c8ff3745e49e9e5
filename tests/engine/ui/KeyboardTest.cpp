// Keys as the HUD uses them: a button's shortcut clicks it only while it is shown, interactable
// and reachable, once per press and never while a text field has the keyboard; Esc asks the
// escape handlers newest first, and goes on to the UI when none takes it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

class KeyboardTest : public EngineTest {
 protected:
  KeyboardTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  void SetUp() override {
    const auto button = [](const std::string& name, float x, const std::string& key) {
      return Node(name, {Rect(x, 100, 100, 60), Comp("Image"), Comp("Button", R"({"shortcut":")" + key + R"("})")});
    };
    // "Use" (E) in a panel; two "Q" buttons, the later one drawn on top; a text field; a
    // "Close" button on Esc; a modal blocker that starts hidden.
    ASSERT_TRUE(LoadUiScene(
        *engine,
        {CanvasNode("Canvas", {Node("Panel", {Rect(0, 0, 1280, 720), Comp("CanvasGroup")},
                                    {button("Use", 100, "E"), button("Back", 300, "Q"), button("Front", 500, "Q"),
                                     button("Close", 700, "Escape"),
                                     Node("Field", {Rect(900, 100, 200, 60), Comp("Image"), Comp("InputField")})}),
                               Node("Modal", {Rect(0, 0, 1280, 720), Comp("Image")}, {}, false)})}));
    for (const char* name : {"Use", "Back", "Front", "Close"})
      ButtonAt(name)->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  Input& input() { return engine->RequireService<Input>(); }
  Button* ButtonAt(const std::string& name) { return scene().Find("Canvas/Panel/" + name)->GetComponent<Button>(); }
  void Press(Key key, bool release = true) {
    input().InjectKey(key, true);
    if (release) input().InjectKey(key, false);
    Step();
  }
  std::vector<std::string> Clicks() {
    auto out = clicks;
    clicks.clear();
    return out;
  }

  std::vector<std::string> clicks;
};

TEST_F(KeyboardTest, AShortcutClicksOnlyAShownInteractableReachableButton) {
  using Names = std::vector<std::string>;
  Press(Key::E);
  EXPECT_EQ(Clicks(), Names{"Use"});
  EXPECT_EQ(engine->RequireService<UiEventSystem>().lastClicked(), &ButtonAt("Use")->node());
  Press(Key::Q);
  EXPECT_EQ(Clicks(), Names{"Front"}) << "the topmost of two on one key, and only it";

  // Held keys repeat; a repeat is no second press.
  Press(Key::E, false);
  input().InjectKey(Key::E, true);
  Step();
  input().InjectKey(Key::E, false);
  Step();
  EXPECT_EQ(Clicks(), Names{"Use"});

  struct Case {
    const char* what;
    std::function<void()> hide;
    std::function<void()> show;
  };
  auto* panel = scene().Find("Canvas/Panel")->GetComponent<CanvasGroup>();
  SceneNode* modal = scene().Find("Canvas/Modal");
  const std::vector<Case> cases = {
      {"not interactable", [&] { ButtonAt("Use")->SetInteractable(false); },
       [&] { ButtonAt("Use")->SetInteractable(true); }},
      {"inactive", [&] { ButtonAt("Use")->node().SetActive(false); }, [&] { ButtonAt("Use")->node().SetActive(true); }},
      {"faded out", [&] { panel->alpha = 0; }, [&] { panel->alpha = 1; }},
      {"group not interactable", [&] { panel->interactable = false; }, [&] { panel->interactable = true; }},
      {"under a modal panel", [&] { modal->SetActive(true); }, [&] { modal->SetActive(false); }},
  };
  for (const auto& c : cases) {
    c.hide();
    Press(Key::E);
    EXPECT_EQ(Clicks(), Names{}) << c.what;
    c.show();
    Press(Key::E);
    EXPECT_EQ(Clicks(), Names{"Use"}) << c.what << ", then shown again";
  }

  // Letters go into a focused text field, not to buttons; Enter that ends the edit is no
  // shortcut either.
  ButtonAt("Use")->shortcut = "Enter";
  ASSERT_TRUE(engine->RequireService<UiEventSystem>().Press("Canvas/Panel/Field"));
  Press(Key::Q);
  Press(Key::Enter);
  EXPECT_EQ(Clicks(), Names{});
  Press(Key::Enter);
  EXPECT_EQ(Clicks(), Names{"Use"}) << "once the field let the keyboard go";
}

TEST_F(KeyboardTest, EscapeAsksTheNewestHandlerFirstThenTheUi) {
  using Names = std::vector<std::string>;
  std::vector<std::string> asked;
  bool panelOpen = true;
  const int settings = input().AddEscapeHandler([&] {
    asked.push_back("settings");
    return false;  // nothing of its own open
  });
  input().AddEscapeHandler(
      [&] {
        asked.push_back("panel");
        const bool closed = panelOpen;
        panelOpen = false;
        return closed;
      },
      &ButtonAt("Use")->node());
  Press(Key::Escape);
  EXPECT_EQ(asked, Names{"panel"});
  EXPECT_EQ(Clicks(), Names{}) << "taken by a handler: the Esc button is not clicked";
  asked.clear();
  Press(Key::Escape);
  EXPECT_EQ(asked, (Names{"panel", "settings"}));
  EXPECT_EQ(Clicks(), Names{"Close"}) << "no handler took it";

  // A handler goes with its owner; a removed one is not asked; the gamepad's back button asks.
  asked.clear();
  scene().Destroy(&ButtonAt("Use")->node());
  Step();
  EXPECT_TRUE(input().RemoveEscapeHandler(settings));
  input().AddEscapeHandler([&] {
    asked.push_back("pad");
    return true;
  });
  input().InjectGamepadButton(GamepadButton::East, true);
  input().InjectGamepadButton(GamepadButton::East, false);
  Step();
  EXPECT_EQ(asked, Names{"pad"});

  // A focused text field takes its own Esc.
  asked.clear();
  ASSERT_TRUE(engine->RequireService<UiEventSystem>().Press("Canvas/Panel/Field"));
  Press(Key::Escape);
  EXPECT_EQ(asked, Names{});
  Press(Key::Escape);
  EXPECT_EQ(asked, Names{"pad"});
}

}  // namespace
