// Drawing a HUD-like UI in a 1280x720 window with no world behind it: a top bar of 8 counters,
// 12 rounded buttons with labels and shortcuts, 4 filled bars, and a 40-row scroll list with
// icons, names and prices clipped by its mask. Needs a display; on the software renderer run it
// as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/grocer_bench --benchmark_filter=Ui
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Anchors and pivot all sit at the parent's lower left corner, so x and y are distances from
// there, with y growing upwards, and sizeDelta is the plain size because the two anchors coincide.
SceneNode* Box(Scene& scene, SceneNode* parent, float x, float y, float w, float h) {
  SceneNode* n = scene.CreateNode("Box", parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0);
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
  return n;
}

Image* Fill(SceneNode* n, const Colour& c, float radius = 0) {
  auto* image = n->AddComponent<Image>();
  image->colour = c;
  image->cornerRadius = radius;
  return image;
}

Label* Text(Scene& scene, SceneNode* parent, float x, float y, float w, float h, const std::string& text, float size) {
  auto* label = Box(scene, parent, x, y, w, h)->AddComponent<Label>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleLeft;
  return label;
}

int BuildHud(Scene& scene) {
  SceneNode* root = scene.CreateNode("Canvas");
  root->AddComponent<Canvas>();  // 1920x1080 reference
  int graphics = 0;
  for (int i = 0; i < 8; ++i) {
    SceneNode* counter = Box(scene, root, 20 + i * 235.0f, 990, 220, 70);
    Fill(counter, {0, 0, 0, 0.55f}, 18);
    Text(scene, counter, 16, 0, 200, 70, "<b>$</b> " + std::to_string(1234 + i * 97) + ".50", 36);
    graphics += 2;
  }
  for (int i = 0; i < 12; ++i) {
    // Two columns of six: button 7 gets x = 1500 + 1 * 200 = 1700 and y = 120 + 3 * 130 = 510.
    SceneNode* button = Box(scene, root, 1500 + (i % 2) * 200.0f, 120 + (i / 2) * 130.0f, 180, 110);
    Fill(button, {0.15f, 0.55f, 0.9f, 1}, 20);
    // One letter for each button, from A for the first to L for the twelfth.
    button->AddComponent<Button>()->shortcut = std::string(1, static_cast<char>('A' + i));
    Text(scene, button, 12, 0, 160, 110, "Action " + std::to_string(i), 30);
    graphics += 2;
  }
  for (int i = 0; i < 4; ++i) {
    SceneNode* bar = Box(scene, root, 40, 60 + i * 50.0f, 500, 30);
    Fill(bar, {0.2f, 0.2f, 0.2f, 1}, 15);
    // The fill is a child of the same size as its bar, so the fill amount alone decides how much
    // of the bar is covered: 0.25, 0.5, 0.75 and 1.
    auto* fill = Fill(Box(scene, bar, 0, 0, 500, 30), {0.3f, 0.85f, 0.3f, 1}, 15);
    fill->type = ImageType::Filled;
    fill->SetFillAmount(0.25f * static_cast<float>(i + 1));
    graphics += 2;
  }
  SceneNode* list = Box(scene, root, 600, 200, 800, 700);
  Fill(list, {1, 1, 1, 0.9f}, 24);
  list->AddComponent<RectMask2D>();
  for (int i = 0; i < 40; ++i) {
    // Rows go down from the top edge of the 700 high list, 90 apart. Row 7 starts at y -10 and is
    // cut by the mask; from row 8 on (y -100, top at -20) they lie wholly outside, so 32 of the 40
    // rows are there only to be clipped.
    SceneNode* row = Box(scene, list, 10, 620 - i * 90.0f, 780, 80);
    Fill(row, i % 2 ? Colour{0.93f, 0.93f, 0.95f, 1} : Colour{1, 1, 1, 1});
    // A radius of 30 is half the 60 side, which turns the square icon into a disc.
    Fill(Box(scene, row, 10, 10, 60, 60), {0.9f, 0.4f, 0.2f, 1}, 30);
    auto* name = Text(scene, row, 90, 0, 450, 80, "Product number " + std::to_string(i) + " — Größe M", 30);
    name->colour = Colour::Black();
    auto* price = Text(scene, row, 560, 0, 200, 80, "<color=#207020>$" + std::to_string(2 + i) + ".99</color>", 32);
    price->colour = Colour::Black();
    graphics += 4;
  }
  return graphics;
}

void BM_Ui_HudOverAnEmptyWorld(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  Engine eng(EngineOptions{});
  std::string error;
  auto renderer = Renderer::Create(eng, error);
  // The UI renderer is attempted only once the renderer exists, so the one null check below covers
  // a failure of either, and both report through the same error string.
  auto ui = renderer ? UiRenderer::Create(eng, error) : nullptr;
  if (!ui) {
    state.SkipWithError(error.c_str());
    return;
  }
  window->PumpEvents(eng);
  const int graphics = BuildHud(eng.scenes().active());
  for (int i = 0; i < 3; ++i) {
    eng.Step();
    window->Present();
  }
  for (auto _ : state) {
    window->PumpEvents(eng);
    eng.Step();
    window->Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["graphics"] = graphics;
  // The graphics counter is BuildHud's own tally, while these two come from the UI renderer, so
  // what was built can be set against what was drawn.
  state.counters["drawn"] = ui->stats().graphics;
  state.counters["vertices"] = ui->stats().vertices;
  // Released in reverse order of creation, and both before the engine they were created from.
  ui.reset();
  renderer.reset();
}
BENCHMARK(BM_Ui_HudOverAnEmptyWorld)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
