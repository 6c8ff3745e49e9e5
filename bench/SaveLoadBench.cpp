// A full save and a full load of the large store: 200 stocked shelves (about 25,000 units), 30
// boxes on the floor and two hired cashiers, on the SQLite preference store. The load is the
// gameplay scene starting on that save (shelves, units, boxes and cashiers rebuilt, the
// navigation mesh baked); the save is what quitting does: every record written and flushed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "bench/BenchMetric.h"
#include "bench/InstructionCount.h"
#include "engine/app/Engine.h"
#include "engine/prefs/PrefStore.h"

namespace {

using namespace grocer::bench;
using Clock = std::chrono::steady_clock;

constexpr StoreSave kLargeStore{};

std::filesystem::path FreshDir() {
  const auto dir = std::filesystem::temp_directory_path() / "grocer-bench-saveload";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

engine::EngineOptions OnDisk(const std::filesystem::path& dir) {
  engine::EngineOptions options;
  options.dataDir = dir;
  return options;
}

void WriteLargeStore(const std::filesystem::path& dir) {
  engine::Engine eng(OnDisk(dir));
  WriteStore(eng.prefs(), kLargeStore);
  eng.prefs().Flush();
}

bool LargeStoreLoaded(benchmark::State& state, const std::string& error) {
  if (!error.empty()) {
    Fail(state, error);
    return false;
  }
  if (ShelvesInStore() != kLargeStore.shelves || BoxesInStore() != kLargeStore.boxes) {
    Fail(state, "the large store did not load whole");
    return false;
  }
  return true;
}

void BM_SaveLoad_LoadLargeStore(benchmark::State& state) {
  const auto dir = FreshDir();
  WriteLargeStore(dir);
  double seconds = 0;
  for (auto _ : state) {
    engine::Engine eng(OnDisk(dir));
    InstructionRegion instructions("load_large_store");
    const auto start = Clock::now();
    // The coordinator rebuilds the store on the scene's first frame.
    const std::string error = StartGameplay(eng);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    instructions.End(1);
    if (!LargeStoreLoaded(state, error)) return;
  }
  PrintMetric("load_large_store", 1e3 * seconds / static_cast<double>(state.iterations()), "ms");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad_LoadLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLoad_SaveLargeStore(benchmark::State& state) {
  const auto dir = FreshDir();
  WriteLargeStore(dir);
  engine::Engine eng(OnDisk(dir));
  if (!LargeStoreLoaded(state, StartGameplay(eng))) return;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    SaveGame();
    if (!eng.prefs().Flush()) {
      Fail(state, "the save did not reach the disk");
      return;
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  PrintMetric("save_large_store", 1e3 * seconds / static_cast<double>(state.iterations()), "ms");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad_SaveLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
