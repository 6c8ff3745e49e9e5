// The grocer program in window mode: it draws, saves --screenshot at exit and reports its
// frame pacing. Textured materials load from the assets folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/json/Json.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

using namespace engine;

namespace {

// Checks window mode from two sides. The first test runs the grocer program through RunGrocer,
// then judges it by what it left behind: exit status, the PNG at the screenshot path and the JSON
// report. The second builds an engine, window and renderer in process, writes its own small
// texture into a temporary assets folder, and reads pixels back to see which way up it landed.
// Both skip when DISPLAY is unset.
TEST(GameWindowTest, ScreenshotAtExitAndFrameTimesInTheReport) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  grocer::testing::TempDir dir;
  const auto shot = dir.path() / "shots" / "end.png";
  const auto report = dir.path() / "r.json";
  const auto run = grocer::testing::RunGrocer(
      "--seconds 1 --max-fps 0 --data-dir " + (dir.path() / "data").string() + " --screenshot " + shot.string(),
      report);
  ASSERT_EQ(run.status, 0);
  std::string error;
  auto image = ImageFile::ReadPng(shot, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  const auto& json = run.report;
  ASSERT_TRUE(json);
  for (const char* key : {"fps", "frameMsP50", "frameMsP99"}) {
    // Asserts before the dereferences below, because Find gives a pointer that must be tested
    // first; the key is printed to show which entry failed.
    ASSERT_TRUE(json->Find(key) && json->Find(key)->isNumber()) << key;
    EXPECT_GT(json->Find(key)->AsNumber(), 0) << key;
  }
  EXPECT_LE(json->Find("frameMsP50")->AsNumber(), json->Find("frameMsP99")->AsNumber());
  EXPECT_EQ(json->Find("errors")->size(), 0u);
}

TEST(GameWindowTest, TexturesComeFromTheAssetsFolderTheRightWayUp) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  grocer::testing::TempDir assets;
  Bitmap checker(2, 2);
  for (int x = 0; x < 2; ++x) {
    // The length of 4 is explicit because the literal holds zero bytes, which would end a copy
    // made by string length.
    std::copy_n("\xff\x00\x00\xff", 4, checker.Pixel(x, 0));  // top row red
    std::copy_n("\x00\x00\xff\xff", 4, checker.Pixel(x, 1));  // bottom row blue
  }
  std::string error;
  ASSERT_TRUE(ImageFile::WritePng(checker, assets.path() / "textures" / "Checker.png", error)) << error;

  EngineOptions options = grocer::testing::TestEngineOptions();
  options.assetsDir = assets.path();
  Engine engine(options);
  Window::Settings settings;
  settings.width = 200;
  settings.height = 200;
  settings.vsync = false;
  auto window = Window::Open(settings, error);
  ASSERT_TRUE(window) << error;
  auto renderer = Renderer::Create(engine, error);
  ASSERT_TRUE(renderer) << error;
  window->PumpEvents(engine);
  Scene& scene = engine.scenes().active();
  auto* camera = scene.CreateNode("Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->SetPosition({0, 0, -3});
  auto* box = scene.CreateNode("Box")->AddComponent<MeshRenderer>();
  box->size = {2, 2, 2};
  box->material.texture = "Checker";
  box->material.unlit = true;
  auto* stray = scene.CreateNode("Stray")->AddComponent<MeshRenderer>();
  stray->node().SetPosition({0, 0, 5});
  // Joined to textures/, this name would lead back to the Checker.png that exists, so the refusal
  // has to come from the name's form and not from a missing file.
  stray->material.texture = "../textures/Checker";
  // Capturing starts before the step, so messages logged while the frame is drawn are caught.
  grocer::testing::LogCapture log;
  engine.Step();
  const Bitmap frame = renderer->ReadBackBuffer();
  window->Present();
  // Row 0 is the top, so rows 75 and 125 lie 25 pixels either side of the middle of the 200-pixel
  // frame.
  const uint8_t* top = frame.Pixel(100, 75);
  const uint8_t* bottom = frame.Pixel(100, 125);
  // Filtering blends the two texels towards the middle; each half keeps its own colour.
  EXPECT_GT(top[0], top[2] + 100);
  EXPECT_GT(bottom[2], bottom[0] + 100);
  EXPECT_TRUE(log.Contains("texture names stay inside textures/")) << "no paths out of the assets";
  renderer.reset();
}

}  // namespace
