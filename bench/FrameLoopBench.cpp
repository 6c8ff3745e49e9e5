// The frame loop's own cost: idle components, running tweens.
#include <benchmark/benchmark.h>

#include "bench/FrameProbe.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"

namespace {

// Overrides nothing, so what it adds to a frame is the engine's own handling of a component and
// its node.
struct IdleComponent : engine::Component {};

void BM_FrameLoop_IdleComponentsAndTweens(benchmark::State& state) {
  engine::EngineOptions options;
  engine::Engine eng(options);
  auto& scene = eng.scenes().active();
  const int idle = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  for (int i = 0; i < idle; ++i) scene.CreateNode("idle")->AddComponent<IdleComponent>();
  for (int i = 0; i < tweens; ++i) {
    auto* node = scene.CreateNode("tweened");
    // Endless back-and-forth loops keep each tween running however many iterations the library
    // chooses; a finite one would end and leave later frames cheaper.
    engine::TweenMove(*node, {0, 0, 10}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // One untimed frame keeps first-frame work out of the figures.
  eng.Step();
  const grocer::bench::FrameProbe probe(eng);
  for (auto _ : state) eng.Step();
  // The scene has no agents, so zero need to move and only the game clock is really checked.
  if (!probe.Check(state, "idle components and tweens", 0)) return;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop_IdleComponentsAndTweens)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
