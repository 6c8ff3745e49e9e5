// A whole game day played headless by the built-in player from a fresh install, as
// `grocer --headless --autoplay --days 1` runs it: the wall time of the day, its frames and game
// seconds per wall second, and the process's peak memory. One iteration is one day on a new
// engine; the day must end, with game time run and customers served.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchGame.h"
#include "bench/BenchMetric.h"
#include "bench/InstructionCount.h"
#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/prefs/PrefStore.h"

namespace {

using namespace grocer::bench;

// A day takes about 50 000 frames; this cap only stops a run that has gone wrong.
constexpr int64_t kMaxFrames = 200000;

void BM_GameDay_AutoplayHeadless(benchmark::State& state) {
  double wall = 0, frames = 0, gameSeconds = 0;
  for (auto _ : state) {
    engine::Engine eng(engine::EngineOptions{});
    // A day of a player past the tutorial, started in the gameplay scene: the figures stay
    // comparable with earlier runs.
    eng.prefs().SetInt("PlayerTutorialStep", 24);
    if (const std::string error = StartAutoplay(eng); !error.empty()) {
      Fail(state, error);
      return;
    }
    const double startTime = eng.time().time();
    const int64_t first = static_cast<int64_t>(eng.time().frameCount());
    InstructionRegion instructions("autoplay_day");
    const auto start = std::chrono::steady_clock::now();
    while (static_cast<int64_t>(eng.time().frameCount()) - first < kMaxFrames) {
      eng.Step();
      const auto days = CompletedDays(eng);
      if (days && *days >= 1) break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64_t dayFrames = static_cast<int64_t>(eng.time().frameCount()) - first;
    instructions.End(dayFrames);
    frames += static_cast<double>(dayFrames);
    gameSeconds += eng.time().time() - startTime;
    const auto days = CompletedDays(eng);
    if (!days || *days < 1) {
      Fail(state, "autoplay day: the day did not end");
      return;
    }
    if (!(eng.time().time() - startTime > 0) || CustomersServed(eng) < 1) {
      Fail(state, "autoplay day: no game time ran or no customer was served");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wall_s_per_day"] = wall / n;
  state.counters["frames_per_wall_s"] = frames / wall;
  state.counters["peak_MB"] = PeakMemoryMB();
  PrintMetric("game_day_wall_seconds", wall / n, "s");
  PrintMetric("game_day_frames", frames / n, "frames");
  PrintMetric("game_day_frames_per_wall_second", frames / wall, "frames/s");
  PrintMetric("headless_speed_autoplay_day", gameSeconds / wall, "game_s/s");
  PrintMetric("game_day_peak_memory", PeakMemoryMB(), "MB");
}
BENCHMARK(BM_GameDay_AutoplayHeadless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
