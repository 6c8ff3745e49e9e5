// Rectangle layout: anchors, pivot, anchored position and size in a canvas, the canvas scaler,
// and the node's scale and rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDirection.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Builds rectangles under a canvas on a 1280 by 720 screen and compares their computed screen
// rectangles with figures worked out by hand. Layout values count upwards from the bottom left,
// while screen rectangles count downwards from the top left, so heights flip between input and
// expectation. Most tests use a constant pixel size, which makes one canvas unit one pixel; the
// scaler tests switch the mode and then vary the screen, the reference size or the interface size.
class RectTransformTest : public grocer::testing::EngineTest {
 protected:
  RectTransformTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
    root = NewNode("Canvas");
    canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  }
  RectTransform* Child(SceneNode* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    // The node owns the component, and the returned pointer is only borrowed for edits and checks.
    auto* rt = NewNode("r", parent)->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // Compares to a thousandth of a pixel, enough to absorb float rounding; the text names the
  // failing case.
  static void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3) << what;
  }
  SceneNode* root;
  Canvas* canvas;
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangle) {
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    Vec2 screenMin, screenMax;  // pixels, top-left origin
  };
  // The size adds to the span between the anchors. With equal anchors the span is zero, so size is
  // the real size: the bottom-left case has its lower edge at 720 - 20 = 700 and its top at 650.
  // Stretched across the screen, -20 gives 1280 - 20 = 1260, which leaves 10 on each side.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335}, {690, 385}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 650}, {110, 700}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1070, 10}, {1270, 110}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20}, {1270, 700}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 60}, {0, 5}, {1280, 65}},
      {"pivot top-left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {640, 360}, {740, 460}},
      {"half-width column", {0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {640, 720}},
  };
  for (const auto& c : cases) {
    RectTransform* rt = Child(root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    ExpectRect(rt->screenRect(), c.screenMin, c.screenMax, c.what);
    EXPECT_TRUE(rt->ContainsScreenPoint((c.screenMin + c.screenMax) * 0.5f)) << c.what;
    // One pixel beyond the bottom-right corner on both axes must miss.
    EXPECT_FALSE(rt->ContainsScreenPoint(c.screenMax + Vec2(1))) << c.what;
  }

  // A child measures from its parent's rectangle, not the canvas.
  RectTransform* parent = Child(root, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  // Anchored to the parent's top-right corner, which is at 110, 650 on the screen. Five units
  // right and up put the child's lower-left corner at 115, 645.
  RectTransform* child = Child(&parent->node(), {1, 1}, {1, 1}, {0, 0}, {5, 5}, {10, 10});
  ExpectRect(child->screenRect(), {115, 635}, {125, 645}, "nested");
}

TEST_F(RectTransformTest, RightToLeftMirrorsThePlaceUnlessARectangleKeepsItsSide) {
  engine->RequireService<UiDirection>().SetRightToLeft(true);
  // A bottom-left panel with a bottom-left key inside it.
  RectTransform* mirrored = Child(root, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  RectTransform* kept = Child(root, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  kept->followsReadingDirection = false;
  RectTransform* key = Child(&kept->node(), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
  // The left margin of 10 becomes a right margin: 1280 - 10 - 100 = 1170. Heights do not change.
  ExpectRect(mirrored->screenRect(), {1170, 650}, {1270, 700}, "mirrored to the bottom right");
  ExpectRect(kept->screenRect(), {10, 650}, {110, 700}, "kept at the bottom left");
  // The flag is not inherited. The key mirrors within its parent's 10 to 110, so its left edge is
  // 110 - 5 - 10 = 95.
  ExpectRect(key->screenRect(), {95, 685}, {105, 695}, "what is inside still mirrors");
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAroundThePivot) {
  RectTransform* rt = Child(root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
  rt->node().SetLocalScale(Vec3(2, 2, 1));
  // Doubling 100 by 50 about the centre at 640, 360 reaches 100 pixels sideways and 50 up and
  // down.
  ExpectRect(rt->screenRect(), {540, 310}, {740, 410}, "scaled about the centre");
  EXPECT_TRUE(rt->ContainsScreenPoint({735, 360}));

  // Children inherit the scale; their layout still happens in unscaled units.
  RectTransform* child = Child(&rt->node(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The child's 10 units become 20 pixels, growing from the parent's scaled lower-left corner at
  // 540, 410.
  ExpectRect(child->screenRect(), {540, 390}, {560, 410}, "child of a scaled rectangle");

  rt->node().SetLocalScale(Vec3(1));
  rt->node().SetLocalEulerAngles(Vec3(0, 0, 90));
  // A quarter turn swaps the sides, so the 100 by 50 rectangle now covers 50 by 100 about the same
  // centre.
  ExpectRect(rt->screenRect(), {615, 310}, {665, 410}, "turned a quarter");
  EXPECT_FALSE(rt->ContainsScreenPoint({680, 360})) << "outside the turned rectangle though inside the unturned one";
}

TEST_F(RectTransformTest, SizeAndPivotEditsKeepTheRestInPlace) {
  RectTransform* rt = Child(root, {0, 0}, {1, 0}, {.5f, .5f}, {0, 100}, {0, 50});
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 1000);
  // The anchors already span 1280, so a width of 1000 is stored as 1000 - 1280 = -280.
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -280);
  EXPECT_FLOAT_EQ(rt->size().x, 1000);

  const UiRect before = rt->screenRect();
  // Moving the pivot alone would shift the rectangle, so the position has to be adjusted along
  // with it.
  rt->SetPivot({0, 1});
  ExpectRect(rt->screenRect(), before.min, before.max, "pivot moved, rectangle kept");

  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 40);
  // Only the vertical placement changes: top at 10, bottom at 10 + 40 = 50, with the left and
  // right edges as they were.
  ExpectRect(rt->screenRect(), {before.min.x, 10}, {before.max.x, 50}, "inset from the top");
}

TEST_F(RectTransformTest, CanvasScalerBlendsWidthAndHeight) {
  struct Case {
    int w, h;
    Vec2 reference;
    float match;
    float scale;
  };
  // Match 0 takes the width ratio and 1 the height ratio. For 1000 by 1000 against 2000 by 500
  // these are 0.5 and 2, and halfway between them on a logarithmic scale is 1.
  const Case cases[] = {
      {1280, 720, {1920, 1080}, 0.5f, 2.0f / 3}, {1920, 1080, {1280, 720}, 0.0f, 1.5f},
      {1000, 1000, {2000, 500}, 0.0f, 0.5f},     {1000, 1000, {2000, 500}, 1.0f, 2.0f},
      {1000, 1000, {2000, 500}, 0.5f, 1.0f},  // the logarithmic middle, not the average 1.25
      {1000, 1000, {2000, 500}, 7.0f, 2.0f},  // match is clamped
  };
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  for (const auto& c : cases) {
    engine->device().screenWidth = c.w;
    engine->device().screenHeight = c.h;
    canvas->referenceResolution = c.reference;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
    EXPECT_NEAR(canvas->canvasSize().x * canvas->scaleFactor(), c.w, 1e-3);
  }
  // A stretched child covers the screen whatever the scale.
  RectTransform* full = Child(root, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  // The loop leaves a 1000 by 1000 screen at scale 2, so the canvas is 500 units wide and still
  // fills every pixel.
  ExpectRect(full->screenRect(), {0, 0}, {1000, 1000}, "full screen");
  canvas->referenceResolution = Vec2(0, 0);
  EXPECT_EQ(canvas->scaleFactor(), 1.0f) << "a broken reference falls back to 1";
}

// The player's interface size scales the canvas, but never so far that the largest panels no
// longer fit the screen (1280 x 900 canvas units), nor below what the screen gives by itself.
TEST_F(RectTransformTest, TheInterfaceSizeGrowsOnlyAsFarAsThePanelsFit) {
  struct Case {
    float scale;
    Vec2 screen;
    float uiScale;
    float expected;
  };
  // On 1920 by 1080 the panels fit up to the smaller of 1920 / 1280 = 1.5 and 1080 / 900 = 1.2, so
  // asking for 3 gives 1.2. On 640 by 360 that limit is 0.4, below the screen's own 0.5, so 0.5
  // stays. A setting under 1 still shrinks the canvas, as 0.75 shows, while zero and not-a-number
  // count as 1.
  const Case cases[] = {
      {1, {1920, 1080}, 0.75f, 0.75f}, {1, {1920, 1080}, 1.1f, 1.1f},       {1, {1920, 1080}, 3, 1.2f},
      {2, {3840, 2160}, 1.2f, 2.4f},   {2.0f / 3, {1280, 720}, 2, 0.8f},    {0.5f, {640, 360}, 2, 0.5f},
      {1, {1920, 1080}, 0, 1},         {1, {1920, 1080}, std::nanf(""), 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ApplyUiScale(c.scale, c.screen, c.uiScale), c.expected, 1e-5)
        << c.scale << " on " << c.screen.x << "x" << c.screen.y << " at " << c.uiScale;
  engine->device().screenWidth = 1920;
  engine->device().screenHeight = 1080;
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = Vec2(1920, 1080);
  engine->device().uiScale = 1.1f;
  // The reference equals the screen, so the base scale is 1 and the setting passes through whole,
  // being under the limit of 1.2.
  EXPECT_NEAR(canvas->scaleFactor(), 1.1f, 1e-5);
}

}  // namespace
