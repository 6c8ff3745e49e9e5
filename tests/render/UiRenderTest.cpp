// The UI drawn over the 3D frame in a real window (run under xvfb-run): a label in the system's
// font, a rounded image, a button with its shortcut's key name, a bar filled to a fraction, and
// nine-sliced and radially filled sprites from an assets folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/OverlayStats.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Window.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/TextMetrics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

constexpr int kWidth = 320, kHeight = 240;

const char* const kWorld = R"(
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -6], "rotation": [12, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "World", "components": [{"type": "RenderSettings", "fields": {
     "skyColour": "#3366cc", "horizonColour": "#99bbee"}}]},
  {"name": "Box", "position": [0, 0.75, 0],
   "components": [{"type": "MeshRenderer", "fields": {"size": [1.5, 1.5, 1.5],
     "material": {"baseColour": "#dd2222", "unlit": true}}}]})";

bool Dark(const uint8_t* p) {
  return p[0] < 90 && p[1] < 90 && p[2] < 90;
}
bool Near(const uint8_t* p, int r, int g, int b, int tolerance = 40) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

class UiRenderTest : public ::testing::Test {
 protected:
  void Open(const std::filesystem::path& assets = GROCER_TEST_ASSET_DIR, int width = kWidth, int height = kHeight) {
    EngineOptions options = TestEngineOptions();
    options.assetsDir = assets;
    engine = std::make_unique<Engine>(options);
    std::string error;
    Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    renderer = Renderer::Create(*engine, error);
    ASSERT_TRUE(renderer) << error;
    ui = UiRenderer::Create(*engine, error);
    ASSERT_TRUE(ui) << error;
    window->PumpEvents(*engine);
  }
  void TearDown() override {
    ui.reset();
    renderer.reset();
    window.reset();
    engine.reset();
  }
  bool Load(const std::vector<std::string>& canvasChildren) {
    engine->assets().Override("scenes/UiRender.json", std::string(R"({"nodes": [)") + kWorld + "," +
                                                          CanvasNode("Canvas", canvasChildren) + "]}");
    return engine->scenes().LoadSceneNow("UiRender");
  }
  // Draws a frame and reads its screenshot back.
  Bitmap Frame() {
    engine->Step();
    std::string error;
    const auto path = shots.path() / "ui.png";
    EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    window->Present();
    auto image = ImageFile::ReadPng(path, error);
    const int width = engine->device().screenWidth, height = engine->device().screenHeight;
    EXPECT_TRUE(image && image->width == width && image->height == height) << error;
    return image ? *image : Bitmap(width, height);
  }
  // A screen pixel at canvas coordinates (bottom-left origin).
  static const uint8_t* At(const Bitmap& image, int x, int y) { return image.Pixel(x, image.height - 1 - y); }

  TempDir shots;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> ui;
};

TEST_F(UiRenderTest, TextImagesAButtonAndAFilledBarOverTheWorld) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  Open();
  ASSERT_TRUE(ui->hasFont()) << "fonts-noto-core or fonts-dejavu-core is installed";
  ASSERT_TRUE(engine->RequireService<TextMetrics>().hasFont());
  ASSERT_TRUE(Load({
      Node("Panel", {Rect(10, 150, 200, 70), Comp("Image", R"({"colour":[0.95,0.95,0.95,1]})")},
           {Node("Text",
                 {Rect(10, 5, 180, 60), Comp("Label", R"({"text":"Grocer <b>42</b>","fontSize":30,"colour":[0,0,0,1],)"
                                                      R"("alignment":3,"wrap":false})")})}),
      Node("Badge", {Rect(230, 170, 70, 50), Comp("Image", R"({"colour":[0,0,1,1],"cornerRadius":12})")}),
      Node("Use",
           {Rect(220, 80, 90, 60), Comp("Image", R"({"colour":[0,0.5,0,1]})"), Comp("Button", R"({"shortcut":"E"})")}),
      Node("Code", {Rect(120, 55, 100, 28), Comp("Label", R"({"text":"A-1","font":"Mono","fontSize":20})")}),
      Node("Field",
           {Rect(10, 95, 100, 36), Comp("Image"), Comp("InputField", R"({"textComponent":"Canvas/Field/Text"})")},
           {Node("Text", {Rect(4, 0, 92, 36), Comp("Label", R"({"fontSize":24,"colour":[0,0,0,1]})")})}),
      Node("Hint", {Rect(10, 222, 120, 18), Comp("Label", R"({"text":"Hi","fontSize":12,"alignment":4,)"
                                                          R"("plate":[0,0,0,1]})")}),
      Node("Bar", {Rect(10, 20, 300, 30), Comp("Image", R"({"colour":[0.3,0.3,0.3,1]})")},
           {Node("Fill", {Rect(0, 0, 300, 30), Comp("Image", R"({"colour":[1,0,0,1],"type":2,"fillAmount":0.3})")})}),
  }));
  auto* field = engine->scenes().active().Find("Canvas/Field")->GetComponent<InputField>();
  field->ActivateInputField();
  const Bitmap frame = Frame();

  // The world shows where no UI is: the red box in the middle, the sky at the top.
  EXPECT_TRUE(Near(frame.Pixel(160, 130), 221, 34, 34)) << "the box under the UI";
  EXPECT_GT(frame.Pixel(160, 2)[2], frame.Pixel(160, 2)[0] + 40) << "sky";

  // The label's box holds dark ink on the light panel, as wide as the text measures.
  int ink = 0, left = kWidth, right = -1;
  for (int y = 155; y < 215; ++y)
    for (int x = 20; x < 200; ++x)
      if (Dark(At(frame, x, y))) {
        ++ink;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(ink, 150) << "text drawn";
  EXPECT_LT(ink, 180 * 60 / 3) << "letters, not a block";
  EXPECT_TRUE(Near(At(frame, 200, 210), 242, 242, 242, 12)) << "panel around the text";
  auto* label = engine->scenes().active().Find("Canvas/Panel/Text")->GetComponent<Label>();
  const float measured = label->PreferredSize().x;
  EXPECT_NEAR(right - left + 1, measured, 4) << "drawn as wide as measured (" << left << ".." << right << ")";

  // The image is blue with rounded corners.
  EXPECT_TRUE(Near(At(frame, 265, 195), 0, 0, 255, 10));
  EXPECT_FALSE(Near(At(frame, 231, 219), 0, 0, 255, 60)) << "the corner is cut";

  // The button wears its key's name at its top-right corner: light letters on a dark cap.
  int light = 0;
  for (int y = 115; y < 140; ++y)
    for (int x = 280; x < 310; ++x) light += At(frame, x, y)[0] > 200 && At(frame, x, y)[1] > 200;
  EXPECT_GT(light, 5) << "the shortcut's name";
  EXPECT_TRUE(Near(At(frame, 240, 90), 0, 128, 0, 10)) << "the button elsewhere";

  // A plated label darkens the sky just around its text, not across its whole box.
  EXPECT_TRUE(Dark(At(frame, 60, 231))) << "the plate beside the text";
  EXPECT_GT(At(frame, 20, 231)[2], At(frame, 20, 231)[0] + 40) << "sky beyond the plate, inside the label's box";

  // The bar is filled 30% from the left.
  int filled = 0;
  for (int x = 10; x < 310; ++x) filled += Near(At(frame, x, 35), 255, 0, 0, 20);
  EXPECT_NEAR(filled, 90, 2);
  EXPECT_TRUE(Near(At(frame, 12, 35), 255, 0, 0, 20));
  EXPECT_TRUE(Near(At(frame, 200, 35), 77, 77, 77, 10));

  // The focused empty field shows its caret at the start, then blinks it off.
  const auto caretPixels = [](const Bitmap& image) {
    int n = 0;
    for (int y = 95; y < 131; ++y)
      for (int x = 12; x < 24; ++x) n += Dark(At(image, x, y));
    return n;
  };
  EXPECT_GT(caretPixels(frame), 15);
  for (int i = 0; i < 36; ++i) engine->Step();
  EXPECT_EQ(caretPixels(Frame()), 0) << "0.6 s on: the caret is off";

  // A button that cannot be pressed shows the disabled tint: dimmed and half see-through.
  engine->scenes().active().Find("Canvas/Use")->GetComponent<Button>()->SetInteractable(false);
  const Bitmap disabled = Frame();
  const uint8_t* off = At(disabled, 240, 90);
  EXPECT_FALSE(Near(off, 0, 128, 0, 10)) << int(off[0]) << "," << int(off[1]) << "," << int(off[2]);
  EXPECT_GT(off[2], 40) << "the world shows through";

  // The label that asked for the monospaced family has it by now, with its own measures.
  auto& metrics = engine->RequireService<TextMetrics>();
  EXPECT_NE(&metrics.For("Mono"), &metrics.For(""));
  const auto widthOf = [](const FontMetrics& font, const char* text) {
    TextRun run;
    run.text = text;
    run.size = 1;
    return TextLayout::Build({run}, font, {}).size.x;
  };
  EXPECT_NE(widthOf(metrics.For("Mono"), "i"), widthOf(metrics.For(""), "i"));
  EXPECT_EQ(widthOf(metrics.For("Mono"), "i"), widthOf(metrics.For("Mono"), "W"));
}

TEST_F(UiRenderTest, SpritesFromTheAssetsFolderSlicedFilledFadedAndScaled) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  TempDir assets;
  // A 16-pixel frame: a red border 4 pixels wide around blue; and a plain green dot.
  Bitmap frameSprite(16, 16, 0xff0000ffu);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) std::copy_n("\x00\x00\xff\xff", 4, frameSprite.Pixel(x, y));
  std::string error;
  ASSERT_TRUE(ImageFile::WritePng(frameSprite, assets.path() / "sprites" / "ui" / "frame.png", error)) << error;
  ASSERT_TRUE(ImageFile::WritePng(Bitmap(8, 8, 0x00ff00ffu), assets.path() / "sprites" / "dot.png", error)) << error;
  std::filesystem::create_directories(assets.path() / "sprites");
  {
    std::ofstream table(assets.path() / "sprites" / "sprites.json");
    table << R"({"ui/frame": {"border": [4, 4, 4, 4]}})";
  }
  Open(assets.path());
  const SpriteInfo* info = engine->RequireService<SpriteCatalog>().Find("ui/frame");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, Vec2(16, 16));
  EXPECT_EQ(info->border, Vec4(4));

  // A product's icon, drawn from its model.
  engine->assets().Override("templates/test/IconCan.json", R"({"name": "Can", "components": [
    {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.3, 0.5, 0.3],
      "material": {"baseColour": "#22dd22"}}}]})");
  engine->RequireService<SpriteCatalog>().SetModelIcon("icons/can", "IconCan", 64);
  const std::string label = R"({"text":"Shop","fontSize":40,"colour":[0,0,0,1],"wrap":false})";
  ASSERT_TRUE(Load({
      Node("Frame", {Rect(20, 120, 200, 100), Comp("Image", R"({"sprite":"ui/frame","type":1})")}),
      Node("Timer", {Rect(240, 140, 60, 60),
                     Comp("Image", R"({"sprite":"dot","type":2,"fillMethod":2,"fillOrigin":2,"fillAmount":0.25})")}),
      Node("Icon", {Rect(240, 75, 60, 60), Comp("Image", R"({"sprite":"icons/can"})")}),
      // A list's viewport: its row reaches far beyond it.
      Node("View", {Rect(230, 205, 80, 30), Comp("RectMask2D")},
           {Node("Row", {Rect(-20, -40, 120, 100), Comp("Image", R"({"colour":[1,0,1,1]})")})}),
      Node("Hidden",
           {Rect(20, 20, 100, 50), Comp("CanvasGroup", R"({"alpha":0})"), Comp("Image", R"({"colour":[1,1,0,1]})")}),
      Node("Text", {Rect(130, 20, 180, 50), Comp("Label", label)}),
      // A popup half way through its opening scale.
      R"({"name":"Popup","scale":[0.5,0.5,1],"components":[)" + Rect(130, 70, 180, 50) + "," + Comp("Label", label) +
          "]}",
  }));
  const Bitmap frame = Frame();

  // Nine-sliced: the border keeps its 4 pixels however wide the image is (stretched, it would
  // be 50 pixels wide; filtering blurs the inner edge over a few pixels).
  EXPECT_TRUE(Near(At(frame, 21, 170), 255, 0, 0, 30));
  EXPECT_TRUE(Near(At(frame, 40, 170), 0, 0, 255, 30));
  EXPECT_TRUE(Near(At(frame, 120, 170), 0, 0, 255, 30));
  EXPECT_TRUE(Near(At(frame, 120, 218), 255, 0, 0, 30));
  // A quarter turn clockwise from the top: only the top-right quarter.
  EXPECT_TRUE(Near(At(frame, 285, 185), 0, 255, 0, 30));
  EXPECT_FALSE(Near(At(frame, 255, 185), 0, 255, 0, 60));
  EXPECT_FALSE(Near(At(frame, 285, 155), 0, 255, 0, 60));
  // The mask clips the row to the viewport.
  EXPECT_TRUE(Near(At(frame, 270, 220), 255, 0, 255, 10));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{226, 220}, {270, 202}, {314, 220}})
    EXPECT_FALSE(Near(At(frame, x, y), 255, 0, 255, 60)) << x << "," << y;
  // The icon shows the green can on a see-through square.
  const uint8_t* can = At(frame, 270, 105);
  EXPECT_TRUE(can[1] > can[0] + 40 && can[1] > can[2] + 40) << int(can[0]) << "," << int(can[1]) << "," << int(can[2]);
  EXPECT_FALSE(Near(At(frame, 241, 76), 34, 221, 34, 80)) << "the corner is the world behind";
  // A group at alpha 0 shows nothing.
  for (int y = 20; y < 70; y += 5)
    for (int x = 20; x < 120; x += 5) ASSERT_FALSE(Near(At(frame, x, y), 255, 255, 0, 60)) << x << "," << y;
  // The scaled popup's text is half as wide.
  const auto inkWidth = [&frame](int x0, int x1, int y0, int y1) {
    int left = x1, right = x0 - 1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Dark(At(frame, x, y))) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  };
  const int full = inkWidth(130, 310, 20, 70);
  const int half = inkWidth(130, 310, 80, 110);
  EXPECT_GT(full, 60);
  EXPECT_NEAR(half, full / 2, 3);
}

TEST_F(UiRenderTest, TheDeveloperOverlayOpensWithF1AndKeepsClicksOverIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  constexpr int w = 640, h = 480;
  Open(GROCER_TEST_ASSET_DIR, w, h);
  DevOverlay overlay(*engine, *ui);
  PlatformInput platform(engine->RequireService<Input>(), engine->device());
  platform.SetTap(&overlay);
  engine->RequireService<OverlayStats>().Set("customers", 7);
  // A button under the whole screen counts the clicks that reach the game.
  ASSERT_TRUE(Load({Node("Everything", {Rect(0, 0, w, h), Comp("Image", R"({"colour":[1,1,1,1]})"), Comp("Button")})}));
  int clicks = 0;
  engine->scenes().active().Find("Canvas/Everything")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  const auto click = [&](Vec2 at) {
    platform.MouseMotion(at, {0, 0}, false);
    Frame();  // the overlay learns where the pointer is
    platform.MouseButton(1, true, at, false);
    platform.MouseButton(1, false, at, false);
    return Frame();
  };
  const auto whiteShare = [](const Bitmap& image) {
    int white = 0;
    for (int y = 20; y < 60; ++y)
      for (int x = 20; x < 120; ++x) white += Near(image.Pixel(x, y), 255, 255, 255, 16);
    return white / (40.0 * 100.0);
  };
  EXPECT_GT(whiteShare(click({60, 40})), 0.99) << "no window yet";
  EXPECT_EQ(clicks, 1);

  platform.KeyEvent(58, true);  // F1
  platform.KeyEvent(58, false);
  Frame();
  const Bitmap shown = click({60, 40});
  EXPECT_TRUE(overlay.visible());
  EXPECT_LT(whiteShare(shown), 0.5) << "the window covers the corner";
  EXPECT_EQ(clicks, 1) << "a click on the window stays there";
  click({w - 5.0f, h - 5.0f});
  EXPECT_EQ(clicks, 2) << "a click beside it reaches the game";

  platform.KeyEvent(58, true);
  platform.KeyEvent(58, false);
  click({60, 40});
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(clicks, 3);
}

}  // namespace
