// A whole game day played headless by the built-in player from a fresh install, as
// `grocer --headless --autoplay --days 1` runs it: the wall time of the day, the frames it took
// per wall second and the process's peak memory. One iteration is one day on a new engine.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchMetric.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/app/Time.h"
#include "src/autoplay/AutoPlaySetup.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameSetup.h"

namespace {

// A day takes about 50 000 frames; this cap only stops a run that has gone wrong.
constexpr int64_t kMaxFrames = 200000;

void BM_GameDay_AutoplayHeadless(benchmark::State& state) {
  double wall = 0, frames = 0;
  for (auto _ : state) {
    engine::EngineOptions options;
    engine::Engine eng(options);
    Game::Scripts::RegisterGameComponents();
    Game::Scripts::AutoPlay::EnableAutoPlay(eng);
    if (!eng.scenes().LoadSceneNow(Game::Scripts::BootSceneName())) {
      state.SkipWithError("no gameplay scene");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const int64_t first = eng.time().frameCount();
    while (eng.time().frameCount() - first < kMaxFrames) {
      eng.Step();
      const auto days = Game::Scripts::CompletedDays(eng);
      if (days && *days >= 1) break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += static_cast<double>(eng.time().frameCount() - first);
    const auto days = Game::Scripts::CompletedDays(eng);
    if (!days || *days < 1) state.SkipWithError("the day did not end");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wall_s_per_day"] = wall / n;
  state.counters["frames_per_wall_s"] = frames / wall;
  state.counters["peak_MB"] = grocer::bench::PeakMemoryMB();
  grocer::bench::PrintMetric("game_day_wall_seconds", wall / n, "s");
  grocer::bench::PrintMetric("game_day_frames", frames / n, "frames");
  grocer::bench::PrintMetric("game_day_frames_per_wall_second", frames / wall, "frames/s");
  grocer::bench::PrintMetric("game_day_peak_memory", grocer::bench::PeakMemoryMB(), "MB");
}
BENCHMARK(BM_GameDay_AutoplayHeadless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
