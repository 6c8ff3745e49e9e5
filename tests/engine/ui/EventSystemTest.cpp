// Hit testing and event routing: what a tap reaches through canvas groups, inactive nodes,
// overlapping widgets and canvases, clicks that need the release on the same widget, the
// colour tint, and the pointer-event relay.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Loads small canvases, then sends presses, taps, drags or raw finger events through the input and
// UI services and checks which listeners ran. Presses by path and taps by point both go through
// hit testing, so covering widgets, groups and canvas order decide the result. Injected finger
// events take effect at ProcessPending, while changes made to plain fields may need a frame to
// show. Tests keep their counts in locals captured by reference, so those locals must outlive the
// events they count.
class EventSystemTest : public EngineTest {
 protected:
  EventSystemTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  UiEventSystem& ui() { return engine->RequireService<UiEventSystem>(); }
  Input& input() { return engine->RequireService<Input>(); }
  // The path must name a loaded node, since the result of Find is used without a check.
  Button* ButtonAt(const std::string& path) { return scene().Find(path)->GetComponent<Button>(); }
  // Counts clicks of the button at `path` into `counter`.
  void Count(const std::string& path, int& counter) {
    // The listener keeps a reference, so the counter has to live as long as the button can still
    // be clicked.
    ButtonAt(path)->onClick.AddListener([&counter] { ++counter; });
  }
  static std::string ButtonNode(const std::string& name, float x, float y,
                                const std::vector<std::string>& children = {}, bool active = true) {
    // The button covers 100 units each way from x, y, so one at 300, 300 is hit at 310 and at 350
    // but not at 450.
    return Node(name, {Rect(x, y, 100, 100), Comp("Image"), Comp("Button")}, children, active);
  }
};

TEST_F(EventSystemTest, CanvasGroupsAndInactiveNodesKeepTapsFromAButton) {
  struct Case {
    const char* what;
    const char* groupFields;
    bool buttonActive;
    bool clicked;
    bool worldSeesIt;
  };
  // A non-interactable group still swallows the tap, so neither the button nor the world hears it.
  // Only a group that lets pointers through, or a missing button, passes the finger on to the
  // world. Alpha 0 alone changes nothing for a tap.
  const Case cases[] = {
      {"plain", "{}", true, true, false},
      {"group faded out (still there)", R"({"alpha":0})", true, true, false},
      {"group not interactable", R"({"interactable":false})", true, false, false},
      {"group lets pointers through", R"({"blocksRaycasts":false})", true, false, true},
      {"button inactive", "{}", false, false, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(LoadUiScene(
        *engine, {CanvasNode("Canvas", {Node("Panel", {Rect(0, 0, 1280, 720), Comp("CanvasGroup", c.groupFields)},
                                             {ButtonNode("Button", 300, 300, {}, c.buttonActive)})})}));
    int clicks = 0, world = 0;
    Count("Canvas/Panel/Button", clicks);
    // Stands in for the game world: it hears a finger only when the UI has not taken it.
    const int id = input().onFingerDown.AddListener([&world](const Finger&) { ++world; });
    EXPECT_EQ(ui().Press("Canvas/Panel/Button"), c.clicked) << c.what;
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.what;
    EXPECT_EQ(world, c.worldSeesIt ? 1 : 0) << c.what;
    // The listener refers to this pass's local counter, while the input service lives on into the
    // next pass, so it must go before the counter does.
    input().onFingerDown.RemoveListener(id);
  }
}

TEST_F(EventSystemTest, AnInnerGroupCanIgnoreTheGroupsAbove) {
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Canvas",
                  {Node("Outer", {Rect(0, 0, 1280, 720), Comp("CanvasGroup", R"({"interactable":false,"alpha":0.5})")},
                        {Node("Inner", {Rect(0, 0, 1280, 720), Comp("CanvasGroup", R"({"ignoreParentGroups":true})")},
                              {ButtonNode("Button", 300, 300)})})})}));
  int clicks = 0;
  Count("Canvas/Outer/Inner/Button", clicks);
  EXPECT_TRUE(ui().Press("Canvas/Outer/Inner/Button"));
  EXPECT_EQ(clicks, 1);
  // The outer alpha of 0.5 would show up here if the inner group still inherited it, so ignoring
  // the parents covers fading as well as interaction.
  EXPECT_FLOAT_EQ(ButtonAt("Canvas/Outer/Inner/Button")->GetComponent<Image>()->DrawColour().a, 1.0f);
}

TEST_F(EventSystemTest, TheTopmostWidgetTakesTheTap) {
  // Back and Front overlap at (350, 350); Front is the later sibling. Over them a picture that
  // takes no pointers, and a second canvas with a lower sorting order that comes later.
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Main",
                  {ButtonNode("Back", 300, 300), ButtonNode("Front", 330, 330),
                   Node("Picture", {Rect(0, 0, 1280, 720), Comp("Image", R"({"raycastTarget":false})")}),
                   ButtonNode("Labelled", 600, 300,
                              {Node("Text", {Rect(0, 0, 100, 100), Comp("Label", R"({"raycastTarget":true})")})})},
                  1),
       CanvasNode("Below", {ButtonNode("Hidden", 300, 300)}, 0),
       CanvasNode("Above", {ButtonNode("Popup", 800, 300)}, 5)}));
  // The canvases have orders 1, 0 and 5, so list order and sorting order disagree for Below: it
  // comes after Main yet lies under it.
  int back = 0, front = 0, hidden = 0, labelled = 0;
  Count("Main/Back", back);
  Count("Main/Front", front);
  Count("Below/Hidden", hidden);
  Count("Main/Labelled", labelled);

  // Back, Front and Hidden all cover this point, and the picture lies over it too; only Front may
  // count.
  EXPECT_TRUE(ui().Tap(ScreenAt(*engine, 350, 350)));
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back + hidden, 0);
  EXPECT_TRUE(ui().Tap(ScreenAt(*engine, 310, 310)));
  EXPECT_EQ(back, 1) << "only Back covers this point in the higher canvas";
  EXPECT_FALSE(ui().Press("Below/Hidden")) << "a canvas with a lower order lies underneath";
  EXPECT_EQ(hidden, 0);
  // The label takes the pointer and hands it to the button it sits in.
  EXPECT_TRUE(ui().Press("Main/Labelled/Text"));
  EXPECT_EQ(labelled, 1);

  // Raising the lower canvas above the others brings its button to the top.
  scene().Find("Below")->GetComponent<Canvas>()->sortingOrder = 9;
  // The order is a plain field changed after loading, and no step is run in between, so hit
  // testing has to use the current value.
  EXPECT_TRUE(ui().Press("Below/Hidden"));
  EXPECT_EQ(hidden, 1);
  // The first point is inside Popup, which spans 800 to 900. The second lies under the picture
  // alone, which takes no pointers and so does not count as UI.
  EXPECT_TRUE(ui().IsPointOverUI(ScreenAt(*engine, 850, 350)));
  EXPECT_FALSE(ui().IsPointOverUI(ScreenAt(*engine, 50, 50)));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnTheSameButton) {
  ASSERT_TRUE(LoadUiScene(*engine, {CanvasNode("Canvas", {ButtonNode("A", 100, 100), ButtonNode("B", 400, 100)})}));
  int a = 0, b = 0;
  Count("Canvas/A", a);
  Count("Canvas/B", b);
  const Vec2 onA = ScreenAt(*engine, 150, 150), onB = ScreenAt(*engine, 450, 150);

  // Both ends are on buttons, so a click on either would show in the sum.
  ui().Drag(onA, onB);
  EXPECT_EQ(a + b, 0) << "pressed on A, released on B";
  // A spans 100 to 200 and the press is at its middle, so a slip of 5 pixels stays inside it.
  ui().Drag(onA, onA + Vec2(5, 5), 2);
  EXPECT_EQ(a, 1) << "a small slip on the same button still clicks";

  // A button turned off while the finger is on it does not click on release.
  input().InjectPointerDown(7, onB);
  input().ProcessPending();
  EXPECT_TRUE(ui().IsPointerOverUI(7));
  ButtonAt("Canvas/B")->SetInteractable(false);
  input().InjectPointerUp(7, onB);
  input().ProcessPending();
  EXPECT_EQ(b, 0);
  // The finger is forgotten once it lifts, even though it was released over the button and gave no
  // click.
  EXPECT_FALSE(ui().IsPointerOverUI(7));
}

TEST_F(EventSystemTest, TheTintFollowsTheButtonsState) {
  ASSERT_TRUE(LoadUiScene(*engine, {CanvasNode("Canvas", {Node("Group", {Rect(0, 0, 1280, 720), Comp("CanvasGroup")},
                                                               {ButtonNode("A", 100, 100)})})}));
  Button* button = ButtonAt("Canvas/Group/A");
  Image* image = button->GetComponent<Image>();
  const Vec2 onA = ScreenAt(*engine, 150, 150);
  // One frame lets the button settle into its resting tint before it is compared.
  Step();
  EXPECT_EQ(image->tint(), button->colours.normal);

  input().InjectPointerDown(3, onA);
  input().ProcessPending();
  EXPECT_EQ(button->currentState(), SelectionState::Pressed);
  // No step has run since the press, so the pressed tint must be set as the event is handled, not
  // on the next frame.
  EXPECT_EQ(image->tint(), button->colours.pressed);
  input().InjectPointerUp(3, onA);
  input().ProcessPending();
  EXPECT_EQ(button->currentState(), SelectionState::Normal);

  // A group turned non-interactable greys the button within the frame.
  scene().Find("Canvas/Group")->GetComponent<CanvasGroup>()->interactable = false;
  // Writing the group's field raises no event, so the button learns of it during this frame.
  Step();
  EXPECT_EQ(button->currentState(), SelectionState::Disabled);
  EXPECT_EQ(image->tint(), button->colours.disabled);
}

TEST_F(EventSystemTest, TheRelayDeliversPressAndReleaseToItsListeners) {
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Canvas", {Node("Hold", {Rect(100, 100, 100, 100), Comp("Image"), Comp("EventTrigger")})})}));
  auto* relay = scene().Find("Canvas/Hold")->GetComponent<EventTrigger>();
  std::vector<std::string> heard;
  relay->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { heard.push_back("down"); });
  // The id is kept because removing a single listener needs both the event type and the id. This
  // listener is added between the two PointerDown ones to show that grouping goes by type, not by
  // order of adding.
  const int up = relay->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { heard.push_back("up"); });
  relay->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { heard.push_back("down2"); });
  EXPECT_EQ(relay->entries().size(), 2u) << "listeners of one type share an entry";

  ui().Press("Canvas/Hold");
  // Listeners of one type run in the order they were added, and both hear the press before the
  // release is delivered.
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "down2", "up"}));

  heard.clear();
  EXPECT_TRUE(relay->RemoveListener(EventTriggerType::PointerUp, up));
  // The second removal with the same id finds nothing and reports it by returning false.
  EXPECT_FALSE(relay->RemoveListener(EventTriggerType::PointerUp, up));
  relay->SetEnabled(false);
  ui().Press("Canvas/Hold");
  EXPECT_TRUE(heard.empty()) << "a disabled relay is silent";
  // Disabling only silences the relay; its listeners are kept and answer again without being added
  // anew.
  relay->SetEnabled(true);
  ui().Press("Canvas/Hold");
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "down2"}));

  heard.clear();
  relay->RemoveAllListeners(EventTriggerType::PointerDown);
  ui().Press("Canvas/Hold");
  EXPECT_TRUE(heard.empty());
  // Both types have now lost all their listeners, yet one entry of the two is left: removing the
  // last listener by id and removing a whole type do not treat the entry alike.
  EXPECT_EQ(relay->entries().size(), 1u);
}

TEST_F(EventSystemTest, PressingAMissingNodeIsLoggedAndFails) {
  ASSERT_TRUE(LoadUiScene(*engine, {CanvasNode("Canvas", {ButtonNode("A", 100, 100)})}));
  // The capture must exist before the press, as that is the call whose message is checked.
  LogCapture log;
  EXPECT_FALSE(ui().Press("Canvas/Nope"));
  EXPECT_TRUE(log.Contains("Canvas/Nope"));
}

}  // namespace

// The world's labels (price tags) are drawn from this list instead of a walk over every node, so
// a label that is hidden, disabled or destroyed must leave it, and one shown again must return.
TEST_F(EventSystemTest, LabelsAreListedWhileEnabled) {
  ASSERT_TRUE(LoadUiScene(*engine, {Node("Tag", {Comp("Label", R"({"text":"$1.50"})")}),
                                    Node("Hidden", {Comp("Label", R"({"text":"x"})")}, {}, false)}));
  SceneNode* tag = scene().Find("Tag");
  auto* label = tag->GetComponent<Label>();
  // Counts instead of merely finding, so a label listed twice fails as well as one that is
  // missing. The list is read afresh on every call.
  const auto listed = [&] { return std::count(ui().labels().begin(), ui().labels().end(), label); };
  EXPECT_EQ(listed(), 1);
  EXPECT_EQ(ui().labels().size(), 1u) << "an inactive node's label is not listed";
  tag->SetActive(false);
  EXPECT_EQ(listed(), 0);
  tag->SetActive(true);
  // The node is active again here, so this checks the component's own switch apart from the
  // node's.
  label->SetEnabled(false);
  EXPECT_EQ(listed(), 0);
  label->SetEnabled(true);
  EXPECT_EQ(listed(), 1);
  scene().Destroy(tag);
  // The list is checked after a full frame, and by emptiness alone, so the destroyed label is not
  // needed for the check.
  engine->Step();
  EXPECT_TRUE(ui().labels().empty());
}
