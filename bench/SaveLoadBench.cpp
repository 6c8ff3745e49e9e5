// A full save and a full load of a large store: fifty stocked shelves and thirty boxes on the
// floor, on the SQLite preference store. The load is the gameplay scene starting on that save
// (shelves, units, boxes rebuilt); the save is what quitting does: every record written and
// flushed in one transaction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchMetric.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/MyStore.h"
#include "src/floor/Shelf.h"

namespace {

using namespace Game::Scripts;

constexpr int kShelves = 50;
constexpr int kBoxes = 30;

std::string LargeStoreShelves() {
  std::string list;
  for (int id = 1; id <= kShelves; ++id) {
    const int row = (id - 1) / 25;
    const float x = -8 + 2.2f * static_cast<float>((id - 1) % 25);
    const float z = row == 0 ? 10.5f : 13.5f;
    list += std::string(list.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) +
            R"(, "itemName": ["Spaghetti", "PotatoChips", "TomatoSoup", "CannedBeans"],)" +
            R"( "itemNumber": [32, 20, 36, 36], "tagPrice": [1.5, 1.75, 1.5, 1.5], "position": {"x": )" +
            std::to_string(x) + R"(, "y": 0, "z": )" + std::to_string(z) +
            R"(}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0})";
  }
  return R"({"list": [)" + list + "]}";
}

std::string LargeStoreBoxes() {
  std::string list;
  for (int i = 0; i < kBoxes; ++i) {
    const float x = 10 + 0.6f * static_cast<float>(i % 10);
    const float z = 3 + 0.6f * static_cast<float>(i / 10);
    list += std::string(list.empty() ? "" : ",") + R"({"BoxName": "Box15x15x15", "itemName": "CannedBeans",)" +
            R"( "itemNumber": 24, "position": {"x": )" + std::to_string(x) + R"(, "y": 0.3, "z": )" +
            std::to_string(z) + "}}";
  }
  return R"({"listData": [)" + list + "]}";
}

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
  eng.prefs().SetInt("PlayerTutorialStep", 24);
  eng.prefs().SetInt("ShelfCount", kShelves);
  eng.prefs().SetString("ShelfData", LargeStoreShelves());
  eng.prefs().SetString("SaveCardBoard", LargeStoreBoxes());
  eng.prefs().SetString("userData", R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201},)"
                                    R"({"instanceID":202},{"instanceID":203},{"instanceID":204},{"instanceID":205},)"
                                    R"({"instanceID":206},{"instanceID":207}],"storeLevel":5,"storeExp":0,"money":500,)"
                                    R"("energy":100,"USER_TYPE":"free"})");
  eng.prefs().Flush();
}

bool LargeStoreLoaded(benchmark::State& state) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->store || !gm->boxLoader) {
    state.SkipWithError("no gameplay scene");
    return false;
  }
  if (static_cast<int>(gm->store->Shelves().size()) != kShelves ||
      static_cast<int>(gm->boxLoader->Boxes().size()) != kBoxes) {
    state.SkipWithError("the large store did not load whole");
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
    RegisterGameComponents();
    const auto start = std::chrono::steady_clock::now();
    eng.scenes().LoadSceneNow("Gameplay");
    eng.Step();  // the coordinator rebuilds the store on its first frame
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!LargeStoreLoaded(state)) return;
  }
  grocer::bench::PrintMetric("load_large_store", 1e3 * seconds / static_cast<double>(state.iterations()), "ms");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad_LoadLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLoad_SaveLargeStore(benchmark::State& state) {
  const auto dir = FreshDir();
  WriteLargeStore(dir);
  engine::Engine eng(OnDisk(dir));
  RegisterGameComponents();
  eng.scenes().LoadSceneNow("Gameplay");
  eng.Step();
  if (!LargeStoreLoaded(state)) return;
  GameManager& gm = *GameManager::instance;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gm.SaveGame();
    if (!eng.prefs().Flush()) {
      state.SkipWithError("the save did not reach the disk");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  grocer::bench::PrintMetric("save_large_store", 1e3 * seconds / static_cast<double>(state.iterations()), "ms");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad_SaveLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
