// The widgets as the game uses them: tab toggles in a group, the price slider, text inputs with
// limits and number content, scroll lists with their layout, image fills and rich-text runs.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Fixes the screen size before a test loads its scene, because the tests below tap at and compare
// absolute positions.
class WidgetsTest : public EngineTest {
 protected:
  WidgetsTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  UiEventSystem& ui() { return engine->RequireService<UiEventSystem>(); }
  Input& input() { return engine->RequireService<Input>(); }
  // The path must name a node that exists, since the result of the lookup is used directly.
  template <class T>
  T* At(const std::string& path) {
    return scene().Find(path)->GetComponent<T>();
  }
  // Turns a point in the units of Rect into the screen position that Tap and Drag expect. Here y
  // grows upwards from the bottom edge, while screen y grows downwards.
  Vec2 At(float x, float y) { return ScreenAt(*engine, x, y); }
  // Injected input waits in a queue. Processing it at once lets a test check the result without
  // stepping a frame.
  void Type(const std::string& text) {
    input().InjectText(text);
    input().ProcessPending();
  }
  // Sends a press and its release together. The method's name hides the enum inside this class,
  // which is why the type is written engine::Key.
  void Key(engine::Key key) {
    input().InjectKey(key, true);
    input().InjectKey(key, false);
    input().ProcessPending();
  }
};

TEST_F(WidgetsTest, AToggleGroupKeepsOneTabOn) {
  auto tab = [](const std::string& name, float x) {
    return Node(name, {Rect(x, 100, 100, 50), Comp("Image"), Comp("Toggle", R"({"group":"/Canvas/Tabs"})")});
  };
  ASSERT_TRUE(LoadUiScene(*engine, {CanvasNode("Canvas", {Node("Tabs", {Rect(0, 0, 1280, 720), Comp("ToggleGroup")},
                                                               {tab("A", 100), tab("B", 300), tab("C", 500)})})}));
  std::vector<std::string> heard;
  // Each listener records its own tab, so the list shows both which tabs changed and in what
  // order.
  for (const char* name : {"A", "B", "C"})
    At<Toggle>(std::string("Canvas/Tabs/") + name)->onValueChanged.AddListener([&heard, name](bool on) {
      heard.push_back(std::string(name) + (on ? " on" : " off"));
    });
  // The first tab is expected to be on only after this step. Whatever was heard on the way is
  // cleared before the first press.
  Step();
  // One letter for each tab that is on and a dash for each that is off, so a single comparison
  // covers the whole group.
  auto on = [&] {
    std::string s;
    for (const char* name : {"A", "B", "C"}) s += At<Toggle>(std::string("Canvas/Tabs/") + name)->isOn() ? name : "-";
    return s;
  };
  EXPECT_EQ(on(), "A--") << "a group that may not be empty starts with its first toggle on";

  heard.clear();
  ui().Press("Canvas/Tabs/B");
  EXPECT_EQ(on(), "-B-");
  EXPECT_EQ(heard, (std::vector<std::string>{"A off", "B on"})) << "the old tab goes before the new one shows";

  heard.clear();
  ui().Press("Canvas/Tabs/B");
  EXPECT_EQ(on(), "-B-") << "the tab that is on stays on";
  EXPECT_TRUE(heard.empty());
  // Code cannot empty the group either: turning off the last tab that is on has no effect.
  At<Toggle>("Canvas/Tabs/B")->SetIsOn(false);
  EXPECT_EQ(on(), "-B-");

  // The silent setter still moves the group's choice. B goes off as C comes on, and neither
  // reports it.
  At<Toggle>("Canvas/Tabs/C")->SetIsOnWithoutNotify(true);
  EXPECT_EQ(on(), "--C");
  EXPECT_TRUE(heard.empty());

  // With this set, pressing the tab that is on turns it off and may leave the group empty.
  At<ToggleGroup>("Canvas/Tabs")->allowSwitchOff = true;
  ui().Press("Canvas/Tabs/C");
  EXPECT_EQ(on(), "---");
  EXPECT_EQ(heard, (std::vector<std::string>{"C off"}));
}

TEST_F(WidgetsTest, ASliderFollowsTheFingerAndRoundsToWholeNumbers) {
  // A 200-unit track from x = 100 to 300 with a fill and a handle.
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode(
          "Canvas",
          {Node("Slider",
                {Rect(100, 100, 200, 20), Comp("Image"),
                 Comp("Slider", R"({"minValue":0,"maxValue":10,"wholeNumbers":true,"value":4,
                                                      "fillRect":"/Canvas/Slider/Fill","handleRect":"/Canvas/Slider/Area/Handle"})")},
                {Node("Fill", {Comp("RectTransform", R"({"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]})")}),
                 Node("Area", {Comp("RectTransform", R"({"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]})")},
                      {Node("Handle", {Comp("RectTransform", R"({"sizeDelta":[20,20]})"), Comp("Image")})})})})}));
  auto* slider = At<Slider>("Canvas/Slider");
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The fill is sized through its anchor: 4 in a range of 0 to 10 puts the right edge at 0.4 of
  // the track.
  EXPECT_FLOAT_EQ(At<RectTransform>("Canvas/Slider/Fill")->anchorMax.x, 0.4f) << "the fill shows the designed value";

  // 0.72 of the track stands for 7.2.
  ui().Tap(At(100 + 200 * 0.72f, 110));
  EXPECT_FLOAT_EQ(slider->value(), 7) << "a tap on the track jumps there, rounded";
  // A quarter of the track stands for 2.5, exactly between 2 and 3.
  ui().Tap(At(100 + 200 * 0.25f, 110));
  EXPECT_FLOAT_EQ(slider->value(), 2) << "a half rounds to the even neighbour";

  values.clear();
  // The track ends at 300, so much of this drag lies past it, where the value stays at 10 and must
  // not be reported again.
  ui().Drag(At(150, 110), At(900, 110), 6);
  EXPECT_FLOAT_EQ(slider->value(), 10) << "dragging past the end stops at the maximum";
  EXPECT_FLOAT_EQ(values.back(), 10);
  // The search returns the end when no two neighbours are equal, which means no value was reported
  // twice in a row.
  EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end()) << "only changes are reported";
  EXPECT_FLOAT_EQ(At<RectTransform>("Canvas/Slider/Area/Handle")->anchorMin.x, 1.0f);

  // Grabbing the handle does not make it jump; moving it half a track moves the value by half.
  values.clear();
  // At 5 the handle is centred on the track at x = 200. It is 20 wide, so a grab 6 units off its
  // centre still hits it.
  slider->SetValue(5);
  const Vec2 handle = At<RectTransform>("Canvas/Slider/Area/Handle")->screenCenter();
  // 60 units are three tenths of the 200-unit track, which is 3 in a range of 10, so 5 becomes 8.
  ui().Drag(handle + Vec2(6, 0), handle + Vec2(6 + 60, 0), 3);
  EXPECT_FLOAT_EQ(slider->value(), 8);

  // Whole numbers are turned off first, because the value of 1.5 used below has to survive
  // unrounded.
  slider->SetWholeNumbers(false);
  // The value was 8, so the new range pulls it down to its upper end.
  slider->SetRange(1, 2);
  EXPECT_FLOAT_EQ(slider->value(), 2) << "a new range clamps the value";
  values.clear();
  slider->SetValueWithoutNotify(1.5f);
  // NaN compares false with everything, so a plain clamp would let it through. It has to be
  // refused, with the old value kept and no event sent.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 1.5f);
  EXPECT_TRUE(values.empty());

  slider->SetInteractable(false);
  // On a working slider this tap would give 1.95, so an unchanged 1.5 shows that it was ignored.
  ui().Tap(At(290, 110));
  EXPECT_FLOAT_EQ(slider->value(), 1.5f) << "a disabled slider ignores the finger";
}

TEST_F(WidgetsTest, TextInputKeepsToItsContentAndLimit) {
  ASSERT_TRUE(LoadUiScene(*engine,
                          {CanvasNode("Canvas", {Node("Field",
                                                      {Rect(100, 100, 300, 50), Comp("Image"),
                                                       Comp("InputField", R"({"textComponent":"/Canvas/Field/Text"})")},
                                                      {Node("Text", {Rect(0, 0, 300, 50), Comp("Label")})})})}));
  auto* field = At<InputField>("Canvas/Field");
  // A limit of 0 means no limit. The expected text is the same whether the input is typed or set
  // by code.
  struct Case {
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
  };
  // In whole numbers a minus counts only at the front, and in decimals the second point is
  // dropped. The second case keeps three characters in five bytes. The "c" in the third stands in
  // a literal of its own because a hex escape takes in every hex digit after it.
  const Case cases[] = {
      {InputContentType::Standard, 5, "Hello world", "Hello"},
      {InputContentType::Standard, 3, "\xC3\xA9t\xC3\xA9\xE2\x82\xAC",
       "\xC3\xA9t\xC3\xA9"},  // counts characters, not bytes
      {InputContentType::Standard, 0,
       "a\tb\x01\xFF"
       "c",
       "abc"},  // control bytes and broken UTF-8 dropped
      {InputContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
      {InputContentType::IntegerNumber, 0, "5-", "5"},
      {InputContentType::IntegerNumber, 3, "98765", "987"},
      {InputContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
      {InputContentType::DecimalNumber, 0, "-.5", "-.5"},
  };
  for (const auto& c : cases) {
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    // Emptied after the new settings, so nothing left from the case before mixes with the typed
    // text.
    field->SetText("");
    // Typed text reaches only a focused field, so the press has to come first.
    EXPECT_TRUE(ui().Press("Canvas/Field"));
    ASSERT_TRUE(field->isFocused());
    Type(c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
    // Set by code, the raw text must pass through the same content rules and limit as typing.
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.expected) << "set by code: " << c.typed;
    // Ends the edit, so the next case has to gain focus through a press of its own.
    field->DeactivateInputField();
  }

  // Typing while not focused goes nowhere; focus follows taps; the edit ends on a tap elsewhere.
  field->SetContentType(InputContentType::IntegerNumber);
  field->SetCharacterLimit(7);
  field->SetText("");
  std::vector<std::string> ended, changed;
  // The listeners are added after the set-up calls above, so those do not appear in the lists.
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
  Type("12");
  EXPECT_EQ(field->text(), "");
  ui().Press("Canvas/Field");
  // The input service takes text only while a field is focused: it is active here and off again
  // after the tap elsewhere.
  EXPECT_TRUE(input().textInputActive());
  Type("120");
  Key(engine::Key::Backspace);
  Type("5");
  EXPECT_EQ(field->text(), "125");
  // One event for each piece of input and not for each character: "120" arrives as a single
  // change.
  EXPECT_EQ(changed, (std::vector<std::string>{"120", "12", "125"}));
  // The field covers x 100 to 400 and y 100 to 150, so this point is well outside it.
  ui().Tap(At(900, 600));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input().textInputActive());
  EXPECT_EQ(ended, (std::vector<std::string>{"125"}));

  // Escape puts back what the field held when it was focused.
  ui().Press("Canvas/Field");
  // The edit changes the text before Escape, so there is something to put back.
  Type("99");
  Key(engine::Key::Escape);
  EXPECT_EQ(field->text(), "125");
  EXPECT_EQ(ended.back(), "125");

  // Tags typed into a field are shown as typed.
  field->SetContentType(InputContentType::Standard);
  // The tagged text has 8 characters, and the limit of 7 set above would cut it.
  field->SetCharacterLimit(0);
  field->SetText("<b>x</b>");
  // A label normally reads tags as styling. Comparing the plain text shows that here they remain
  // ordinary characters.
  EXPECT_EQ(At<Label>("Canvas/Field/Text")->plainText(), "<b>x</b>");
}

// The scene is built in SetUp and not in a constructor, because the ASSERT macros return from the
// function they stand in. If one fails there, the test body is skipped and the pointers below are
// never used unset.
class ScrollListTest : public WidgetsTest {
 protected:
  // A 200 x 200 viewport at (100, 100) with a vertical list of ten 90-unit rows, 10 apart, padding
  // 5 at the top; the list's height follows its rows (5 + 10 x 90 + 9 x 10 = 995).
  void SetUp() override {
    std::vector<std::string> rows;
    // The rows ask for a width of 50, which the list replaces with its own because it controls the
    // width of its children.
    for (int i = 0; i < 10; ++i)
      rows.push_back(Node("Row" + std::to_string(i),
                          {Comp("RectTransform", R"({"sizeDelta":[50,90]})"), Comp("Image"), Comp("Button")}));
    // Without inertia the list stays where a drag leaves it, so exact positions can be compared.
    // The content hangs from its top edge: it grows downwards, and its anchored y is the distance
    // scrolled from the top.
    ASSERT_TRUE(LoadUiScene(
        *engine,
        {CanvasNode(
            "Canvas",
            {Node("List",
                  {Rect(100, 100, 200, 200), Comp("Image"), Comp("RectMask2D"),
                   Comp("ScrollRect", R"({"content":"/Canvas/List/Content","inertia":false})")},
                  {Node("Content",
                        {Comp("RectTransform",
                              R"({"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,100]})"),
                         Comp("VerticalLayoutGroup", R"({"spacing":10,"padding":{"top":5},"childControlWidth":true})"),
                         Comp("ContentSizeFitter", R"({"verticalFit":1})")},
                        rows)})})}));
    // The scene gives the content a height of 100. Layout has to raise it to 995 before a test can
    // scroll.
    ui().UpdateLayout();
    scroll = At<ScrollRect>("Canvas/List");
    content = At<RectTransform>("Canvas/List/Content");
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollListTest, TheLayoutStacksRowsAndSizesTheList) {
  EXPECT_FLOAT_EQ(content->size().y, 995);
  auto* row3 = At<RectTransform>("Canvas/List/Content/Row3");
  EXPECT_FLOAT_EQ(row3->size().x, 200) << "rows take the list's width";
  const UiRect r = row3->screenRect();
  // Row 3's top is 5 + 3 x 100 below the viewport's top edge (screen y 420).
  EXPECT_FLOAT_EQ(r.min.y, 420 + 305);
  EXPECT_FLOAT_EQ(r.height(), 90);
  // The scale runs from 1 at the top to 0 at the bottom.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "a new list shows its top";
}

TEST_F(ScrollListTest, TheNormalizedPositionIsClampedAndFollowsDrags) {
  std::vector<Vec2> heard;
  scroll->onValueChanged.AddListener([&](Vec2 p) { heard.push_back(p); });
  // The list can move 995 - 200 = 795 units, so the middle is at 397.5.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.y, (995 - 200) * 0.5f, 1e-3);
  // Clamped to 0, the bottom, where the whole 795 units are scrolled.
  scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
  EXPECT_NEAR(content->anchoredPosition.y, 795, 1e-3);
  scroll->SetVerticalNormalizedPosition(7);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);
  // Each of the three calls moved the list, and each was reported once.
  EXPECT_EQ(heard.size(), 3u);

  // Rows scrolled out of the viewport are clipped: tapping where row 3 would be hits nothing.
  int row3 = 0;
  At<Button>("Canvas/List/Content/Row3")->onClick.AddListener([&row3] { ++row3; });
  // The list is back at its top, where row 3 begins 305 units down and the viewport ends at 200.
  EXPECT_FALSE(ui().Press("Canvas/List/Content/Row3"));

  // Dragging up far past the end stops at the bottom; the row under the finger is not clicked.
  int row0 = 0;
  At<Button>("Canvas/List/Content/Row0")->onClick.AddListener([&row0] { ++row0; });
  // The drag starts 50 units below the viewport's top edge, on row 0, which covers 5 to 95. Only
  // the movement keeps it from counting as a click.
  ui().Drag(At(150, 250), At(150, 250 + 3000), 8);
  EXPECT_EQ(row0, 0) << "a drag is not a click";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
  // A few more frames show that the list neither glides on nor springs back.
  Step(3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);

  // Now row 9 is visible and taps reach it; a short drag back moves the list by its length.
  EXPECT_TRUE(ui().Press("Canvas/List/Content/Row9"));
  ui().Drag(At(150, 250), At(150, 250 - 100), 4);
  // 795 - 100 = 695: the whole length of the drag counts, with nothing lost at its start.
  EXPECT_NEAR(content->anchoredPosition.y, 695, 1e-3);

  // The wheel scrolls too, and stops at the top.
  input().InjectMouseMove(At(150, 200));
  // A positive y scrolls towards the top. The turns are queued and handled in one go, and the
  // position must stop at 1.
  for (int i = 0; i < 100; ++i) input().InjectMouseWheel({0, 1});
  input().ProcessPending();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(WidgetsTest, GridsAndRowsPlaceTheirCells) {
  auto cells = [](int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
      out.push_back(Node("C" + std::to_string(i), {Comp("RectTransform", R"({"sizeDelta":[30,30]})")}));
    return out;
  };
  // A two-column grid at (100, 100) sized by its cells, and a centred row of three 30-unit cells
  // in a 200-unit bar.
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode(
          "Canvas",
          {Node(
               "Grid",
               {Comp(
                    "RectTransform",
                    R"({"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,1],"anchoredPosition":[100,600],"sizeDelta":[10,10]})"),
                Comp(
                    "GridLayoutGroup",
                    R"({"cellSize":[50,40],"spacing":[10,5],"constraint":1,"constraintCount":2,"padding":{"left":4,"top":6}})"),
                Comp("ContentSizeFitter", R"({"horizontalFit":1,"verticalFit":1})")},
               cells(5)),
           Node("Bar", {Rect(0, 0, 200, 50), Comp("HorizontalLayoutGroup", R"({"spacing":5,"childAlignment":4})")},
                cells(3))})}));
  ui().UpdateLayout();
  // Five cells in two columns need three rows. Spacing counts only between cells, and the padding
  // is set on the left and top only, so the grid is 114 x 136.
  EXPECT_EQ(At<RectTransform>("Canvas/Grid")->size(), Vec2(4 + 50 + 10 + 50, 6 + 3 * 40 + 2 * 5));
  struct Case {
    const char* path;
    Vec2 screenMin;
  };
  // The grid's top left corner is at screen (100, 120). Padding puts C0 at (104, 126), a column
  // adds 60 and a row 45. The bar's cells take 3 x 30 + 2 x 5 = 100 of 200, so they start at 50,
  // and they are centred in its height from 670 to 720, at 680.
  const Case cases[] = {
      {"Canvas/Grid/C0", {104, 126}}, {"Canvas/Grid/C1", {164, 126}}, {"Canvas/Grid/C2", {104, 171}},
      {"Canvas/Grid/C4", {104, 216}}, {"Canvas/Bar/C0", {50, 680}},   {"Canvas/Bar/C2", {120, 680}},
  };
  for (const auto& c : cases) {
    const UiRect r = At<RectTransform>(c.path)->screenRect();
    EXPECT_NEAR(r.min.x, c.screenMin.x, 1e-3) << c.path;
    EXPECT_NEAR(r.min.y, c.screenMin.y, 1e-3) << c.path;
  }
  // The cells ask for 30 x 30, which the grid overrides. In the bar they keep their own size.
  EXPECT_EQ(At<RectTransform>("Canvas/Grid/C3")->size(), Vec2(50, 40)) << "cells take the grid's cell size";
}

TEST_F(WidgetsTest, ImageFillsCoverTheirShareOfTheRectangle) {
  auto* node = NewNode("Image");
  auto* rt = node->AddComponent<RectTransform>();
  rt->sizeDelta = Vec2(200, 100);
  auto* image = node->AddComponent<Image>();
  image->type = ImageType::Filled;
  // Adds up the triangles of the built geometry and divides by the full 200 x 100, giving the
  // share of the rectangle that is covered.
  auto area = [&] {
    std::vector<UiVertex> v;
    image->BuildGeometry(v);
    float a = 0;
    // Every three vertices are one triangle. Half the cross product of two sides is its area, and
    // the absolute value makes the winding irrelevant.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      const Vec2 p = v[i + 1].position - v[i].position, q = v[i + 2].position - v[i].position;
      a += std::abs(p.x * q.y - p.y * q.x) * 0.5f;
    }
    return a / (200 * 100);
  };
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float share;
  };
  // The radial amounts are multiples of an eighth. An eighth from the middle of an edge to a
  // corner is a triangle of 100 x 50 / 2 = 2500 out of 20000, so the covered share equals the
  // amount from any of the origins.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.3f, 0.3f},  {FillMethod::Horizontal, 1, 0.3f, 0.3f},
      {FillMethod::Vertical, 0, 0.75f, 0.75f},  {FillMethod::Radial360, 0, 0.125f, 0.125f},
      {FillMethod::Radial360, 2, 0.25f, 0.25f}, {FillMethod::Radial360, 3, 0.625f, 0.625f},
      {FillMethod::Radial360, 0, 0, 0},         {FillMethod::Radial360, 1, 1, 1},
      {FillMethod::Horizontal, 0, 5, 1},  // clamped
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);
    EXPECT_NEAR(area(), c.share, 1e-4) << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                       << c.amount;
  }
  // A horizontal fill from the right keeps the right edge.
  image->fillMethod = FillMethod::Horizontal;
  image->fillOrigin = 1;
  image->SetFillAmount(0.5f);
  std::vector<UiVertex> v;
  image->BuildGeometry(v);
  // Starts above any vertex here, so the first one replaces it.
  float minX = 1e9f;
  for (const auto& p : v) minX = std::min(minX, p.position.x);
  EXPECT_FLOAT_EQ(minX, 0) << "the right half, from the pivot at the centre";

  // A nine-sliced sprite keeps its corners and stretches the middle.
  engine->RequireService<SpriteCatalog>().Set("panel", {{64, 64}, {16, 16, 16, 16}});
  image->sprite = "panel";
  image->type = ImageType::Sliced;
  // Drops the vertices of the half fill, so the count below covers the sliced image alone.
  v.clear();
  image->BuildGeometry(v);
  // Three by three patches, each of two triangles with three vertices.
  EXPECT_EQ(v.size(), 9u * 6);
  // Together the patches cover the rectangle exactly: a gap or an overlap would change the sum.
  EXPECT_NEAR(area(), 1, 1e-4);
}

TEST_F(WidgetsTest, PanelsFadeAndStopFadingWhenTheyGo) {
  auto* panel = NewNode("Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  // With linear easing, half the time gives half the alpha. The check allows 0.1 because time
  // advances in whole frames.
  TweenAlpha(*group, 1, 0.2f).SetEase(Ease::Linear);
  engine->StepSeconds(0.1);
  EXPECT_NEAR(group->alpha, 0.5f, 0.1f);
  // This runs past the end of the 0.2 seconds, and the alpha must stop at exactly 1.
  engine->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  auto* image = panel->AddComponent<Image>();
  TweenFill(*image, 0, 1);
  // The fill tween is still running when its target is destroyed.
  scene().Destroy(panel);
  Step(3);  // the tween finds its target gone and stops
  // Both tweens must be gone: the fade because it finished, the fill because its image no longer
  // exists.
  EXPECT_EQ(engine->tweens().activeCount(), 0u);
}

TEST_F(WidgetsTest, RichTextBecomesStyledRuns) {
  TextRun base;
  base.colour = Colour::White();
  base.size = 20;
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // A percentage is relative to the base, so 50% of 20 is 10. Eight colour digits include alpha:
  // C6 is 198 and 80 is 128, each out of 255. Unknown tags, a closing tag with no opening one and
  // an unreadable colour stay in the text as one run. A tag left open lasts to the end.
  const Case cases[] = {
      {"plain", {{"plain", Colour::White(), 20, false, false}}},
      {"<color=#FF0000>$5</color> left",
       {{"$5", Colour(1, 0, 0, 1), 20, false, false}, {" left", Colour::White(), 20, false, false}}},
      {"<b>A<i>B</i></b><size=50%>c</size>",
       {{"A", Colour::White(), 20, true, false},
        {"B", Colour::White(), 20, true, true},
        {"c", Colour::White(), 10, false, false}}},
      {"<color=#00C60080>x</color>", {{"x", Colour(0, 198 / 255.0f, 0, 128 / 255.0f), 20, false, false}}},
      {"a < b </b> <u>c</u> <color=nope>d", {{"a < b </b> <u>c</u> <color=nope>d", Colour::White(), 20, false, false}}},
      {"<size=30>big", {{"big", Colour::White(), 30, false, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
  // Named colours such as red count as valid tags, so they are stripped as well.
  EXPECT_EQ(StripRichText("<b>Day</b> <color=red>3</color>"), "Day 3");
}

}  // namespace
