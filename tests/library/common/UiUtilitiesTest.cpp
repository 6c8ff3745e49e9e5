// The library's widget helpers: KeepRatio's modes, GridControlSize's layouts, pivots that keep a
// rectangle in place, canvas lookups, event-trigger listeners, the held pointer and alpha hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/UiEventSystem.h"
#include "src/tern_library/common/AlphaHit.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tern_library/common/GridControlSize.h"
#include "src/tern_library/common/KeepRatio.h"
#include "src/tern_library/common/Master.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace Tern_Library::Common;
using namespace grocer::testing;

namespace {

// Fixture for the UI tests and base of GridControlSizeTest. Tests either build bare rectangles
// with NewRect and call a helper directly, or load a scene with LoadUiScene and step the engine so
// that its components act by themselves. The constructor runs anew for each test.
class UiUtilitiesTest : public EngineTest {
 protected:
  // Registration has to come before a scene is loaded, because scenes name components by string,
  // such as "KeepRatio" or "AlphaHit". The screen size is fixed because a rectangle without a
  // parent is laid out against the screen.
  UiUtilitiesTest() {
    RegisterCommonComponents();
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
  UiEventSystem& ui() { return engine->RequireService<UiEventSystem>(); }
  Input& input() { return engine->RequireService<Input>(); }
  // A rectangle centred in its parent (or the screen), of the given size.
  RectTransform* NewRect(const std::string& name, Vec2 size, SceneNode* parent = nullptr) {
    auto* rt = NewNode(name, parent)->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
  }
};

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// ---- KeepRatio ----------------------------------------------------------------------------------

TEST_F(UiUtilitiesTest, KeepRatioSizesByModeAgainstTheSample) {
  using Mode = KeepRatio::Mode;
  // FullObject fits inside the sample and FullSample covers it, so the side they follow depends on
  // the ratio. For 16:9, 400 x 9 / 16 = 225 fits under 300 and FullObject keeps the width;
  // FullSample keeps the height and widens to 300 x 16 / 9 = 533.3. For 1:2 they swap sides, and
  // for 4:3 both give the sample itself.
  struct Case {
    Mode mode;
    Vec2 ratio;
    Vec2 size;
  };
  // The sample is 400 x 300 (4:3); wide content is 16:9, tall content 1:2.
  const Case cases[] = {
      {Mode::FullWidth, {16, 9}, {400, 225}},  {Mode::FullHeight, {16, 9}, {1600.f / 3, 300}},
      {Mode::FullObject, {16, 9}, {400, 225}}, {Mode::FullSample, {16, 9}, {1600.f / 3, 300}},
      {Mode::FullWidth, {1, 2}, {400, 800}},   {Mode::FullHeight, {1, 2}, {150, 300}},
      {Mode::FullObject, {1, 2}, {150, 300}},  {Mode::FullSample, {1, 2}, {400, 800}},
      {Mode::FullObject, {4, 3}, {400, 300}},  {Mode::FullSample, {4, 3}, {400, 300}},
  };
  RectTransform* sample = NewRect("sample", {400, 300});
  for (const Case& c : cases) {
    RectTransform* own = NewRect("own", {10, 10});
    // Starts stretched over the screen, where sizeDelta is added to the parent's size. Resize must
    // also pull both anchors to the centre, or a sizeDelta of 400 x 225 would give a rectangle
    // larger than the screen.
    own->anchorMin = Vec2(0);
    own->anchorMax = Vec2(1);
    auto* keep = own->node().AddComponent<KeepRatio>();
    keep->sampleRect = sample;
    keep->mode = c.mode;
    keep->sampleRatio = c.ratio;
    keep->Resize();
    const std::string what = "mode " + std::to_string(static_cast<int>(c.mode)) + ", ratio " +
                             std::to_string(c.ratio.x) + ":" + std::to_string(c.ratio.y);
    ExpectVec(own->size(), c.size, what);
    EXPECT_EQ(own->anchorMin, Vec2(0.5f)) << what;
    EXPECT_EQ(own->anchorMax, Vec2(0.5f)) << what;
  }
}

// "On" leaves out playAwake, so the default is checked too. A square ratio against the 200 x 100
// sample gives 200 x 200 in this mode; "Off" keeps its authored 1 x 1.
TEST_F(UiUtilitiesTest, KeepRatioRunsBeforeTheFirstFrameOnlyWithPlayAwakeAndRefusesABadRatio) {
  ASSERT_TRUE(LoadUiScene(
      *engine, {CanvasNode("Canvas", {Node("Sample", {Rect(0, 0, 200, 100)}),
                                      Node("On", {Rect(0, 0, 1, 1), Comp("KeepRatio", R"({"sampleRect":"Canvas/Sample",
                                                   "mode":2,"sampleRatio":[1,1]})")}),
                                      Node("Off", {Rect(0, 0, 1, 1), Comp("KeepRatio", R"({"sampleRect":"Canvas/Sample",
                                                   "mode":2,"sampleRatio":[1,1],"playAwake":false})")})})}));
  Step();
  EXPECT_EQ(scene().Find("Canvas/On")->GetComponent<RectTransform>()->sizeDelta, Vec2(200, 200));
  EXPECT_EQ(scene().Find("Canvas/Off")->GetComponent<RectTransform>()->sizeDelta, Vec2(1, 1));

  LogCapture log;
  auto* off = scene().Find("Canvas/Off")->GetComponent<KeepRatio>();
  // A ratio with a zero side has no usable proportion. Resize logs this and leaves the size
  // untouched, so the rectangle still measures 1 x 1.
  off->sampleRatio = Vec2(1, 0);
  off->Resize();
  EXPECT_TRUE(log.Contains("sampleRatio must be positive"));
  EXPECT_EQ(off->GetComponent<RectTransform>()->sizeDelta, Vec2(1, 1));
}

// ---- GridControlSize ----------------------------------------------------------------------------

struct GridCase {
  std::string name;
  int perLine;
  int count;
  bool centre;
  std::vector<float> anchors;  // the varying anchor of each item (x vertical, y horizontal)
  std::vector<float> offsets;  // the varying anchored position (y vertical, x horizontal)
  Vec2 containerSize;
};

class GridControlSizeTest : public UiUtilitiesTest {
 protected:
  // The container hangs under a 1000 x 600 parent; `inactive` more children are hidden.
  GridControlSize* Grid(int count, int inactive = 1) {
    RectTransform* parent = NewRect("parent", {1000, 600});
    RectTransform* container = NewRect("grid", {0, 0}, &parent->node());
    for (int i = 0; i < count + inactive; ++i) {
      RectTransform* item = NewRect("item" + std::to_string(i), {50, 50}, &container->node());
      // The hidden one sits among the others.
      if (inactive && i == std::min(count, 1)) item->node().SetActive(false);
    }
    auto* grid = container->node().AddComponent<GridControlSize>();
    grid->mainParent = parent;
    return grid;
  }
  std::vector<RectTransform*> ActiveItems(GridControlSize& grid) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < grid.node().childCount(); ++i)
      if (grid.node().child(i)->activeSelf()) out.push_back(grid.node().child(i)->GetComponent<RectTransform>());
    return out;
  }
};

// The first anchor is the margin plus half an item, 0.05 + 100 / 1000 = 0.15, and the last mirrors
// it at 0.85. A short centred row keeps the step of 0.35, so two items sit 0.175 either side of
// 0.5. The first row's centre lies 20 + 50 = 70 below the top and the next 110 lower. Two rows
// need 20 + 200 + 10 + 30 = 260.
TEST_F(GridControlSizeTest, VerticalRowsGrowDownwardsAndAShortLastRowCanBeCentred) {
  // Items 200 x 100, 10 between rows, 20 above and 30 below, anchor margin 0.05 of the parent's
  // 1000: rows of three start at 0.15 and step by 0.35.
  const GridCase cases[] = {
      {"five in rows of three, centred",
       3,
       5,
       true,
       {0.15f, 0.5f, 0.85f, 0.325f, 0.675f},
       {-70, -70, -70, -180, -180},
       {0, 260}},
      {"five in rows of three", 3, 5, false, {0.15f, 0.5f, 0.85f, 0.15f, 0.5f}, {-70, -70, -70, -180, -180}, {0, 260}},
      {"a full row, centred", 3, 3, true, {0.15f, 0.5f, 0.85f}, {-70, -70, -70}, {0, 150}},
      {"one item, centred", 3, 1, true, {0.5f}, {-70}, {0, 150}},
      {"seven in rows of two",
       2,
       7,
       true,
       {0.15f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f, 0.5f},
       {-70, -70, -180, -180, -290, -290, -400},
       {0, 480}},
      {"all in one row", 0, 3, false, {0.5f, 0.5f, 0.5f}, {-70, -70, -70}, {0, 150}},
      {"none", 3, 0, true, {}, {}, {0, 0}},
  };
  for (const GridCase& c : cases) {
    GridControlSize* grid = Grid(c.count);
    grid->isVertical = true;
    // Zero per row puts the items in one row, at anchor 0.5. With no active items the container's
    // height is 0, so the distances of 20 and 30 are left out as well.
    grid->numberOfItemInRow = c.perLine;
    grid->widthItem = 200;
    grid->heightItem = 100;
    grid->spaceOfRow = 10;
    grid->topDistance = 20;
    grid->botDistance = 30;
    grid->marginAnchor = 0.05f;
    grid->isAlignmentCenter = c.centre;
    grid->ResetAllItems();
    auto* container = grid->GetComponent<RectTransform>();
    // Pivot and anchors on the top edge make the container grow downwards, while the stretch from
    // 0 to 1 gives it the parent's width. That is why the expected sizeDelta.x is 0.
    EXPECT_EQ(container->pivot, Vec2(0.5f, 1)) << c.name;
    EXPECT_EQ(container->anchorMin, Vec2(0, 1)) << c.name;
    EXPECT_EQ(container->anchorMax, Vec2(1, 1)) << c.name;
    ExpectVec(container->sizeDelta, c.containerSize, c.name);
    const auto items = ActiveItems(*grid);
    ASSERT_EQ(items.size(), c.anchors.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string what = c.name + ", item " + std::to_string(i);
      ExpectVec(items[i]->anchorMin, {c.anchors[i], 1}, what);
      ExpectVec(items[i]->anchorMax, {c.anchors[i], 1}, what);
      ExpectVec(items[i]->anchoredPosition, {0, c.offsets[i]}, what);
    }
  }
}

// Anchors count up from the bottom, so the first item sits at 1 - 50 / 600 and the second at 50 /
// 600. The first column's centre is at 10 + 40 = 50 and the next at 50 + 80 + 20 = 150; two
// columns take 10 + 160 + 20 + 5 = 195. A lone item in a centred last column goes to 0.5.
TEST_F(GridControlSizeTest, HorizontalColumnsGrowRightwardsWithAnchorsFromTheTop) {
  // Items 80 x 100, 20 between columns, 10 to the left and 5 to the right, against the parent's
  // height of 600: columns of two start 50/600 from the top and step by 1 - 100/600.
  const float top = 50.f / 600, step = 1 - 100.f / 600;
  const GridCase cases[] = {
      {"three in columns of two, centred", 2, 3, true, {1 - top, 1 - top - step, 0.5f}, {50, 50, 150}, {195, 0}},
      {"three in columns of two", 2, 3, false, {1 - top, 1 - top - step, 1 - top}, {50, 50, 150}, {195, 0}},
      {"four in columns of two, centred",
       2,
       4,
       true,
       {1 - top, 1 - top - step, 1 - top, 1 - top - step},
       {50, 50, 150, 150},
       {195, 0}},
      {"one column of two", 2, 2, true, {1 - top, 1 - top - step}, {50, 50}, {95, 0}},
      {"all in one column", 0, 2, true, {0.5f, 0.5f}, {50, 50}, {95, 0}},
  };
  for (const GridCase& c : cases) {
    GridControlSize* grid = Grid(c.count);
    grid->isVertical = false;
    grid->numberOfItemInCol = c.perLine;
    grid->widthItem = 80;
    grid->heightItem = 100;
    grid->spaceOfCol = 20;
    grid->leftDistance = 10;
    grid->rightDistance = 5;
    grid->isAlignmentCenter = c.centre;
    grid->ResetAllItems();
    auto* container = grid->GetComponent<RectTransform>();
    EXPECT_EQ(container->pivot, Vec2(0, 0.5f)) << c.name;
    EXPECT_EQ(container->anchorMin, Vec2(0, 0)) << c.name;
    EXPECT_EQ(container->anchorMax, Vec2(0, 1)) << c.name;
    ExpectVec(container->sizeDelta, c.containerSize, c.name);
    const auto items = ActiveItems(*grid);
    ASSERT_EQ(items.size(), c.anchors.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string what = c.name + ", item " + std::to_string(i);
      ExpectVec(items[i]->anchorMin, {0, c.anchors[i]}, what);
      ExpectVec(items[i]->anchorMax, {0, c.anchors[i]}, what);
      ExpectVec(items[i]->anchoredPosition, {c.offsets[i], 0}, what);
    }
  }
}

// As a constant, 800 is the final width whatever the parent measures; otherwise the value is
// added, so -100 gives 1000 - 100 = 900. The test reads size() because the sizeDelta of a
// stretched rectangle holds just the difference from its parent.
TEST_F(GridControlSizeTest, ContentWidthIsTheWholeWidthOnlyWhenConstant) {
  GridControlSize* grid = Grid(2, 0);
  grid->numberOfItemInRow = 1;
  grid->widthOfContent = 800;
  grid->isConstWidth = true;
  grid->ResetAllItems();
  EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->size().x, 800);
  grid->isConstWidth = false;
  grid->widthOfContent = -100;
  grid->ResetAllItems();
  EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->size().x, 900) << "an addition to the parent's width";
}

// ---- rectangles and canvases --------------------------------------------------------------------

TEST_F(UiUtilitiesTest, SetPivotKeepsAScaledTurnedRectangleWhereItIsOnScreen) {
  ASSERT_TRUE(LoadUiScene(*engine, {CanvasNode("Canvas", {Node("Panel", {Rect(100, 100, 600, 400)}, {})})}));
  auto* panel = scene().Find("Canvas/Panel")->GetComponent<RectTransform>();
  RectTransform* rt = NewRect("box", {120, 60}, &panel->node());
  // The anchors span 0.4 x 600 and 0.2 x 400, so the box measures 240 + 120 = 360 by 80 + 60 = 140
  // before scaling. With the uneven scale and the 30 degree turn, a pivot correction that left out
  // either one would move the corners.
  rt->anchorMin = Vec2(0.2f, 0.1f);
  rt->anchorMax = Vec2(0.6f, 0.3f);  // stretched, so the anchors' reference point moves with the pivot
  rt->node().SetLocalScale(Vec3(2, 0.5f, 1));
  rt->node().SetLocalEulerAngles(Vec3(0, 0, 30));
  for (Vec2 pivot : {Vec2(0, 0), Vec2(1, 1), Vec2(0.25f, 0.8f), Vec2(0.5f, 0.5f)}) {
    Vec2 before[4], after[4];
    rt->GetScreenCorners(before);
    Master::SetPivot(*rt, pivot);
    rt->GetScreenCorners(after);
    EXPECT_EQ(rt->pivot, pivot);
    for (int i = 0; i < 4; ++i) ExpectVec(after[i], before[i], "corner " + std::to_string(i));
  }
}

// Inner is a canvas inside Outer, so the lookups from Text differ: the nearest is Inner, the
// topmost Outer. Panel gets Outer although Inner hangs below it, as descendants don't count. A
// canvas can be its own topmost, and a node under no canvas gives null from both.
TEST_F(UiUtilitiesTest, CanvasLookupsFindTheNearestAndTheOutermost) {
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Outer", {Node("Panel", {Rect(0, 0, 100, 100)},
                                 {Node("Inner", {Rect(0, 0, 50, 50), Comp("Canvas", R"({"overrideSorting":true})")},
                                       {Node("Text", {Rect(0, 0, 10, 10), Comp("Label")})})})}),
       Node("Loose", {Rect(0, 0, 10, 10), Comp("Image")})}));
  auto* text = scene().Find("Outer/Panel/Inner/Text")->GetComponent<Label>();
  auto* panel = scene().Find("Outer/Panel")->GetComponent<RectTransform>();
  Canvas* outer = scene().Find("Outer")->GetComponent<Canvas>();
  EXPECT_EQ(Master::GetNearestCanvas(*text), scene().Find("Outer/Panel/Inner")->GetComponent<Canvas>());
  EXPECT_EQ(Master::GetTopmostCanvas(*text), outer);
  EXPECT_EQ(Master::GetNearestCanvas(*panel), outer);
  EXPECT_EQ(Master::GetTopmostCanvas(*outer), outer);
  auto* loose = scene().Find("Loose")->GetComponent<Image>();
  EXPECT_EQ(Master::GetNearestCanvas(*loose), nullptr);
  EXPECT_EQ(Master::GetTopmostCanvas(*loose), nullptr);

  loose->colour = Colour(0.1f, 0.2f, 0.3f, 1);
  Master::ChangeAlpha(*loose, 0.25f);
  EXPECT_EQ(loose->colour, Colour(0.1f, 0.2f, 0.3f, 0.25f));
  text->colour = Colour::Red();
  Master::ChangeAlpha(*text, 0);
  EXPECT_EQ(text->colour, Colour(1, 0, 0, 0));
}

// ---- pointers -----------------------------------------------------------------------------------

TEST_F(UiUtilitiesTest, EventTriggerListenersAreAddedToOneEntryAndRemovedByIdOrType) {
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Canvas", {Node("Hold", {Rect(100, 100, 200, 100), Comp("Image"), Comp("EventTrigger")})})}));
  Step();
  auto* trigger = scene().Find("Canvas/Hold")->GetComponent<EventTrigger>();
  std::vector<std::string> heard;
  const int a = Master::AddEventTriggerListener(*trigger, EventTriggerType::PointerDown,
                                                [&](PointerEventData&) { heard.push_back("a down"); });
  const int b = Master::AddEventTriggerListener(*trigger, EventTriggerType::PointerDown,
                                                [&](PointerEventData&) { heard.push_back("b down"); });
  Master::AddEventTriggerListener(*trigger, EventTriggerType::PointerUp,
                                  [&](PointerEventData&) { heard.push_back("up"); });
  SceneNode* owner = NewNode("owner");
  // Passing a node ties the listener to it: once that node has been destroyed the listener no
  // longer runs, without a call to remove it.
  Master::AddEventTriggerListener(
      *trigger, EventTriggerType::PointerUp, [&](PointerEventData&) { heard.push_back("owned up"); }, owner);
  EXPECT_NE(a, b);
  EXPECT_EQ(trigger->entries().size(), 2u) << "one entry per type, appended when missing";
  // Press sends a down and then an up. Within an entry the listeners run in the order they were
  // added.
  ui().Press("Canvas/Hold");
  EXPECT_EQ(heard, (std::vector<std::string>{"a down", "b down", "up", "owned up"}));

  heard.clear();
  EXPECT_TRUE(Master::RemoveEventTriggerListener(*trigger, EventTriggerType::PointerDown, a));
  // The result tells whether something was removed: a is already gone, and 99 is no id in the
  // PointerUp entry.
  EXPECT_FALSE(Master::RemoveEventTriggerListener(*trigger, EventTriggerType::PointerDown, a));
  EXPECT_FALSE(Master::RemoveEventTriggerListener(*trigger, EventTriggerType::PointerUp, 99));
  scene().Destroy(owner);
  Step();
  ui().Press("Canvas/Hold");
  EXPECT_EQ(heard, (std::vector<std::string>{"b down", "up"}));

  heard.clear();
  Master::RemoveAllEventTriggerListener(*trigger, EventTriggerType::PointerDown);
  // The entry itself goes, not just its listeners, while the PointerUp entry stays as it was.
  EXPECT_EQ(trigger->Find(EventTriggerType::PointerDown), nullptr);
  ui().Press("Canvas/Hold");
  EXPECT_EQ(heard, (std::vector<std::string>{"up"}));
}

TEST_F(UiUtilitiesTest, HasTouchScreenFollowsTheHeldPointer) {
  // Asked ahead of input(), before this test has requested the service. The helper must answer
  // false then, not fail.
  EXPECT_FALSE(Master::HasTouchScreen()) << "no input service, nothing held";
  Input& in = input();
  EXPECT_FALSE(Master::HasTouchScreen());
  in.InjectPointerDown(0, {100, 100});
  // Injected events wait until ProcessPending applies them, which does not advance the frame. That
  // keeps the released touch in this frame's list when the helper is asked again below.
  in.ProcessPending();
  EXPECT_TRUE(Master::HasTouchScreen());
  in.InjectPointerUp(0, {100, 100});
  in.ProcessPending();
  EXPECT_FALSE(Master::HasTouchScreen()) << "an ended touch still listed this frame is not held";
  Step();
  in.InjectMouseMove({300, 300});
  in.InjectMouseButton(MouseButton::Left, true);
  in.ProcessPending();
  EXPECT_TRUE(Master::HasTouchScreen());
  Step(2);
  EXPECT_TRUE(Master::HasTouchScreen()) << "still held on later frames";
  in.InjectMouseButton(MouseButton::Left, false);
  in.ProcessPending();
  EXPECT_FALSE(Master::HasTouchScreen());
}

TEST_F(UiUtilitiesTest, AlphaHitIgnoresTouchesOnFaintPixels) {
  // A 4 x 1 sprite: opaque, 0.2, 0.05, clear.
  auto& sprites = engine->RequireService<SpriteCatalog>();
  sprites.Set("bar", {{4, 1}, {0, 0, 0, 0}});
  // 51 / 255 = 0.2 and 13 / 255 = 0.051 lie either side of the threshold. The four pixels are
  // stretched over 400 units, so each is 100 wide and x = 50, 150, 250 and 350 fall on their
  // centres.
  sprites.SetAlpha("bar", {4, 1, {255, 51, 13, 0}});
  sprites.Set("plain", {{4, 1}, {0, 0, 0, 0}});
  auto bar = [](const std::string& name, float y, const std::string& sprite, bool alphaHit) {
    std::vector<std::string> comps{Rect(0, y, 400, 100), Comp("Image", R"({"sprite":")" + sprite + R"("})")};
    if (alphaHit) comps.push_back(Comp("AlphaHit"));
    return Node(name, comps);
  };
  ASSERT_TRUE(
      LoadUiScene(*engine, {CanvasNode("Canvas", {bar("Filtered", 0, "bar", true), bar("Unfiltered", 200, "bar", false),
                                                  bar("NoPixels", 400, "plain", true)})}));
  Step();
  auto hit = [&](float x, float y) {
    Graphic* g = ui().Raycast(ScreenAt(*engine, x, y));
    return g ? g->node().name() : std::string("-");
  };
  EXPECT_EQ(hit(50, 50), "Filtered");
  EXPECT_EQ(hit(150, 50), "Filtered") << "alpha 0.2 is above the threshold";
  EXPECT_EQ(hit(250, 50), "-") << "alpha 0.05 is below it";
  EXPECT_EQ(hit(350, 50), "-");
  // The same clear pixel as in the miss above, but without AlphaHit the whole rectangle takes the
  // hit.
  EXPECT_EQ(hit(350, 250), "Unfiltered");
  EXPECT_EQ(hit(350, 450), "NoPixels") << "without the sprite's pixels the rectangle decides";
  EXPECT_FLOAT_EQ(scene().Find("Canvas/Filtered")->GetComponent<Image>()->alphaHitTestMinimumThreshold,
                  AlphaHit::kThreshold);

  // A filled image is only hit where it is drawn.
  auto* filtered = scene().Find("Canvas/Filtered")->GetComponent<Image>();
  // A tenth of 400 leaves 40 units drawn. Both points lie on the first, opaque pixel, so the fill
  // alone decides: 20 is inside it, 60 outside.
  filtered->type = ImageType::Filled;
  filtered->SetFillAmount(0.1f);
  EXPECT_EQ(hit(20, 50), "Filtered");
  EXPECT_EQ(hit(60, 50), "-");
}

}  // namespace
