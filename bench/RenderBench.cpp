// Drawing a store-like scene in a 1280x720 window: ~3,000 small product boxes on 30 shelves, a
// floor, walls, a sun and 12 lamps (switched on at night only, as the store's lamps are). Needs
// a display; on the software renderer run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/grocer_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchWindow.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Size goes onto the renderer and only the position onto the node. The renderer is returned so
// that a caller can adjust it further, as the floor does with its segments.
MeshRenderer* Solid(Scene& scene, PrimitiveShape shape, const Vec3& position, const Vec3& size, const Colour& colour) {
  auto* r = scene.CreateNode("Mesh")->AddComponent<MeshRenderer>();
  r->node().SetPosition(position);
  r->shape = shape;
  r->size = size;
  r->material.baseColour = colour;
  return r;
}

// A 16 x 24 m store with six rows of five shelves; each shelf holds 4 levels of 25 units.
int BuildStore(Scene& scene, bool night) {
  Solid(scene, PrimitiveShape::Plane, {0, 0, 0}, {16, 0, 24}, {0.75f, 0.74f, 0.7f})->segments = 8;
  Solid(scene, PrimitiveShape::Box, {0, 1.5f, 12}, {16, 3, 0.2f}, {0.9f, 0.88f, 0.8f});
  Solid(scene, PrimitiveShape::Box, {-8, 1.5f, 0}, {0.2f, 3, 24}, {0.9f, 0.88f, 0.8f});
  Solid(scene, PrimitiveShape::Box, {8, 1.5f, 0}, {0.2f, 3, 24}, {0.9f, 0.88f, 0.8f});
  const Colour colours[] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.9f}, {0.95f, 0.8f, 0.2f},
                            {0.3f, 0.8f, 0.3f}, {0.9f, 0.5f, 0.1f}, {0.6f, 0.3f, 0.8f}};
  int units = 0;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 5; ++col) {
      const Vec3 base(-6 + col * 3.0f, 0, -6 + row * 3.2f);
      Solid(scene, PrimitiveShape::Box, base + Vec3(0, 0.9f, 0), {2.6f, 1.8f, 0.6f}, {0.55f, 0.55f, 0.6f});
      for (int level = 0; level < 4; ++level)
        for (int i = 0; i < 25; ++i) {
          // A whole level shares one colour and the level above takes the next: row 1, col 2,
          // level 3 gives (5 + 2 + 3) % 6 = 4, the fifth entry.
          const Colour& c = colours[(row * 5 + col + level) % 6];
          // Every fifth unit is a cylinder, shifted by one from level to level, so each level
          // mixes 5 cylinders with 20 boxes.
          const PrimitiveShape shape = (i + level) % 5 == 0 ? PrimitiveShape::Cylinder : PrimitiveShape::Box;
          // The shelf is a solid box whose front face lies at z -0.3, so units centred at -0.38
          // and 0.08 deep stand just before it, on the camera's side. Along x they run from -1.2
          // to 1.2, within the 2.6 m width, with 0.02 m between neighbours.
          Solid(scene, shape, base + Vec3(-1.2f + i * 0.1f, 0.3f + level * 0.42f, -0.38f), {0.08f, 0.16f, 0.08f}, c);
          ++units;
        }
    }
  auto* settings = scene.CreateNode("World")->AddComponent<RenderSettings>();
  settings->fogMode = FogMode::Linear;
  auto* sun = scene.CreateNode("Sun")->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->node().SetEulerAngles({50, -30, 0});
  sun->intensity = 0.5f;
  // A grid of 3 by 4: lamp 7 lands at x = -6 + 1 * 6 = 0 and z = -9 + 2 * 6 = 3. By day the lamps
  // exist but are disabled, so day and night build the same nodes.
  for (int i = 0; i < 12; ++i) {
    auto* lamp = scene.CreateNode("Lamp")->AddComponent<Light>();
    lamp->node().SetPosition({-6 + (i % 3) * 6.0f, 2.8f, -9 + (i / 3) * 6.0f});
    lamp->range = 7;
    lamp->intensity = 0.35f;
    lamp->SetEnabled(night);
    lamp->colour = {1, 0.92f, 0.8f};
  }
  auto* camera = scene.CreateNode("Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->SetPosition({-1.5f, 1.6f, -10.5f});
  camera->SetEulerAngles({8, 10, 0});
  return units;
}

void BM_Render_StoreOf3000Units(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  Engine eng(EngineOptions{});
  std::string error;
  auto renderer = Renderer::Create(eng, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  eng.device().qualityLevel = static_cast<int>(state.range(0));
  window->PumpEvents(eng);
  const int units = BuildStore(eng.scenes().active(), state.range(1) != 0);
  // Three frames before the timed loop keep one-time work of the first frames out of the figures.
  for (int i = 0; i < 3; ++i) {
    eng.Step();
    window->Present();
  }
  for (auto _ : state) {
    window->PumpEvents(eng);
    eng.Step();
    window->Present();
  }
  const RenderStats& stats = renderer->stats();
  // One iteration is one frame, so iterations over elapsed time is frames per second. The stats
  // are a reference into the renderer, read once after the loop, so they must be used before it is
  // released.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["units"] = units;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["lamps"] = stats.pointLights;
  // Released ahead of the engine it was created from; the window, declared first, goes last.
  renderer.reset();
}
// Arguments: the quality level (0 Low, 2 High the default, 4 Ultra) and night (lamps on).
BENCHMARK(BM_Render_StoreOf3000Units)
    ->ArgNames({"quality", "night"})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

}  // namespace
