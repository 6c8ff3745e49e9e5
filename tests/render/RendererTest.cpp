// The renderer in a real window on Mesa's software GL (run under xvfb-run): a small lit scene,
// its screenshot, outlines, instancing and icons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Draws a small scene, given here as JSON, in a 320 by 240 window and judges the result by sampled
// pixels and the renderer's counters. The fixture opens the window, creates the renderer, then
// registers the JSON as a scene asset and loads it. Tests step the engine, read the image before
// presenting it, and turn world points into pixels through the main camera. Colour checks use
// margins instead of exact values, since lighting shifts the shades. Moving a node or changing a
// size here alters the sample points and counts expected below.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -6], "rotation": [12, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]},
  {"name": "World", "components": [{"type": "RenderSettings", "fields": {
     "skyColour": "#3366cc", "horizonColour": "#99bbee", "ambient": [0.3, 0.3, 0.3, 1]}}]},
  {"name": "Sun", "rotation": [50, 30, 0],
   "components": [{"type": "Light", "fields": {"type": "directional", "intensity": 0.9}}]},
  {"name": "Lamp", "position": [0, 3, -2],
   "components": [{"type": "Light", "fields": {"type": "point", "colour": "#ffddaa", "range": 8}}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "fields": {
     "shape": "plane", "size": [20, 0, 20], "segments": 8, "material": {"baseColour": "#808080"}}}]},
  {"name": "Box", "position": [0, 0.75, 0],
   "components": [{"type": "MeshRenderer", "fields": {"size": [1.5, 1.5, 1.5], "material": {"baseColour": "#dd2222"}}},
                  {"type": "Outline", "enabled": false, "fields": {"colour": "#00ff00", "width": 5}}]},
  {"name": "Marker", "position": [2.2, 0.4, 0],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "sphere", "size": [0.8, 0.8, 0.8],
     "material": {"baseColour": "#22dd22"}}}]}
]})";

int Brightness(const uint8_t* p) {
  return p[0] + p[1] + p[2];
}
// Red must lead both other channels by more than 40: (200, 150, 150) passes, while (200, 165, 150)
// fails on a lead of 35.
bool Reddish(const uint8_t* p) {
  return p[0] > p[1] + 40 && p[0] > p[2] + 40;
}
bool Greenish(const uint8_t* p) {
  return p[1] > p[0] + 40 && p[1] > p[2] + 40;
}
// Stricter than Greenish, so that outline pixels can be told from the marker, whose base colour
// #22dd22 is (34, 221, 34) and misses all three limits.
bool PureGreen(const uint8_t* p) {
  return p[1] > 230 && p[0] < 30 && p[2] < 30;
}

class RendererTest : public grocer::testing::EngineTest {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, with window and renderer still null. TearDown runs all the
    // same, and resetting a null unique_ptr does nothing.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    std::string error;
    Window::Settings settings;
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    renderer = Renderer::Create(*engine, error);
    ASSERT_TRUE(renderer) << error;
    window->PumpEvents(*engine);
    // The override has to be in place before the load, which finds the scene by name.
    engine->assets().Override("scenes/TestRenderScene.json", kScene);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("TestRenderScene"));
  }
  void TearDown() override {
    // The renderer goes first, while the window it draws in is still open.
    renderer.reset();
    window.reset();
  }

  // Draws a frame and reads it back before it is shown.
  Bitmap Frame() {
    Step();
    Bitmap image = renderer->ReadBackBuffer();
    window->Present();
    return image;
  }
  // The pixel where a world point lands.
  const uint8_t* At(const Bitmap& image, const Vec3& world) {
    // Uses the camera as it is now, so it must not have moved since the image was drawn. Points
    // off the screen are clamped to the edge: x = 400 reads column 319. The result points into the
    // bitmap, which must outlive it.
    const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
    return image.Pixel(std::clamp(static_cast<int>(p.x), 0, image.width - 1),
                       std::clamp(static_cast<int>(p.y), 0, image.height - 1));
  }
  SceneNode* Node(const char* path) { return scene().Find(path); }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, DrawsTheLitSceneAndSavesItAsAPng) {
  grocer::testing::TempDir dir;
  for (int quality : {2, 0}) {  // per-pixel and per-vertex lamps
    SCOPED_TRACE(quality);
    engine->device().qualityLevel = quality;
    Step();
    std::string error;
    const auto path = dir.path() / ("shot" + std::to_string(quality) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    window->Present();
    auto image = ImageFile::ReadPng(path, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 320);
    ASSERT_EQ(image->height, 240);

    const uint8_t* sky = image->Pixel(160, 2);
    // The box is 1.5 deep and centred on z = 0, so its face towards the camera at z = -6 lies at z
    // = -0.75.
    const uint8_t* box = At(*image, {0, 0.75f, -0.75f});
    const uint8_t* floor = At(*image, {-3, 0, -2});
    EXPECT_GT(sky[2], sky[0] + 60) << "a blue sky";
    EXPECT_TRUE(Reddish(box)) << int(box[0]) << "," << int(box[1]) << "," << int(box[2]);
    // The sky colour #3366cc has blue 153 above red, while the floor's base grey has no gap; the
    // tolerance of 40 leaves room for the lamp's warm tint.
    EXPECT_LT(std::abs(floor[2] - floor[0]), 40) << "a grey floor, not the sky";
    EXPECT_GT(Brightness(floor), 150) << "lit";
    // Not mirrored: the marker at +X is on the right of the box.
    EXPECT_TRUE(Greenish(At(*image, {2.2f, 0.4f, -0.4f})));
    EXPECT_GT(Camera::Main()->WorldToScreenPoint({2.2f, 0.4f, 0}).x, 160);
  }
  // Read after the loop, so these figures belong to the last pass, at quality 0.
  const RenderStats& stats = renderer->stats();
  EXPECT_EQ(stats.directionalLights, 1);
  EXPECT_EQ(stats.pointLights, 1);
  EXPECT_EQ(stats.batches, 3);
  // A box has 12 triangles, and a plane of 8 by 8 cells has 2 for each of its 64, giving 140. The
  // sphere's come on top, hence a lower bound.
  EXPECT_GE(stats.triangles, 12 + 2 * 64);
}

TEST_F(RendererTest, LightsBrightenWhatTheyReach) {
  const Bitmap lit = Frame();
  Node("Sun")->GetComponent<Light>()->SetEnabled(false);
  Node("Lamp")->GetComponent<Light>()->SetEnabled(false);
  const Bitmap dark = Frame();
  const Vec3 boxFront(0, 0.75f, -0.75f);
  // The scene's ambient of 0.3 remains with both lights off, so the dark frame is a dimmer
  // reference, not a black one.
  EXPECT_GT(Brightness(At(lit, boxFront)), Brightness(At(dark, boxFront)) + 40);
  EXPECT_EQ(renderer->stats().pointLights, 0);
  // Emission shows without any light.
  Node("Box")->GetComponent<MeshRenderer>()->material.emission = {0, 0, 0.8f, 1};
  const Bitmap glowing = Frame();
  EXPECT_GT(At(glowing, boxFront)[2], At(dark, boxFront)[2] + 150);
}

TEST_F(RendererTest, AnEnabledOutlineRingsItsModelInItsColour) {
  const auto countGreen = [](const Bitmap& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += PureGreen(image.Pixel(x, y));
    return n;
  };
  // With the outline disabled no pixel passes PureGreen, so whatever is counted later comes from
  // the outline.
  EXPECT_EQ(countGreen(Frame()), 0);
  auto* outline = Node("Box")->GetComponent<Outline>();
  outline->SetEnabled(true);
  const Bitmap ringed = Frame();
  const int ring = countGreen(ringed);
  EXPECT_GT(ring, 200);
  EXPECT_TRUE(Reddish(At(ringed, {0, 0.75f, -0.75f}))) << "the model itself is not painted over";
  EXPECT_EQ(renderer->stats().outlines, 1);
  outline->width = 10;
  // Doubling the width from 5 to 10 should roughly double the ring; half as much again is enough
  // to pass, so a ring of 400 pixels must grow beyond 600.
  EXPECT_GT(countGreen(Frame()), ring * 3 / 2) << "wider";
  outline->SetEnabled(false);
  EXPECT_EQ(countGreen(Frame()), 0);
}

TEST_F(RendererTest, RepeatedPrimitivesAreDrawnInstanced) {
  for (int i = 0; i < 200; ++i) {
    auto* r = scene().CreateNode("Unit")->AddComponent<MeshRenderer>();
    // Lays out 20 columns by 10 rows: i = 37 is column 17, row 1, at about x = 1.5, y = 0.25.
    r->node().SetPosition({-1.9f + (i % 20) * 0.2f, 0.1f + (i / 20) * 0.15f, 4});
    r->size = Vec3(0.15f);
    // Each unit gets its own colour, so the batch count below also shows that differing base
    // colours do not split a batch.
    r->material.baseColour = Colour(i / 200.0f, 0.5f, 1 - i / 200.0f);
  }
  Frame();
  const RenderStats& stats = renderer->stats();
  // The 200 units plus the floor, the box and the marker.
  EXPECT_EQ(stats.instances, 203);
  EXPECT_EQ(stats.batches, 3) << "the 200 units join the scene's box: one batch per shape";
  EXPECT_EQ(stats.drawCalls, 4) << "sky and three batches";
}

TEST_F(RendererTest, IconsShowTheModelOnATransparentSquare) {
  const auto icon = renderer->RenderIcon(*Node("Box"), {64});
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width, 64);
  // An opaque centre and clear corners show that the model is framed in the middle and that no sky
  // is drawn behind it.
  EXPECT_EQ(icon->Pixel(32, 32)[3], 255);
  EXPECT_TRUE(Reddish(icon->Pixel(32, 32)));
  EXPECT_EQ(icon->Pixel(0, 0)[3], 0);
  EXPECT_EQ(icon->Pixel(63, 63)[3], 0);

  engine->assets().Override("templates/test/TestCan.json", R"({"name": "Can", "components": [
    {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.3, 0.5, 0.3],
      "material": {"baseColour": "#2244ff"}, "parts": [{"shape": "box", "size": [0.3, 0.02, 0.3], "offset": [0, 0.26, 0]}]}}]})");
  // Counted before the icon is made, so that a renderer left registered by the template would show
  // up as a difference afterwards.
  const size_t renderers = engine->RequireService<RenderRegistry>().renderers().size();
  const auto can = engine->RequireService<RenderRegistry>().RenderTemplateIcon("TestCan", 48);
  ASSERT_TRUE(can);
  EXPECT_EQ(can->width, 48);
  EXPECT_EQ(can->Pixel(24, 24)[3], 255);
  // The can's base colour #2244ff has blue 255 against red 34, so this tells its own material from
  // a default grey.
  EXPECT_GT(can->Pixel(24, 24)[2], can->Pixel(24, 24)[0]);
  EXPECT_EQ(engine->RequireService<RenderRegistry>().renderers().size(), renderers)
      << "the template was never woken into the game";
  grocer::testing::LogCapture log;
  // An unknown template yields an empty result and a log line with its name.
  EXPECT_FALSE(renderer->RenderTemplateIcon("NoSuchTemplate"));
  EXPECT_TRUE(log.Contains("NoSuchTemplate"));
}

}  // namespace
