// The game's own window frames on Mesa's software renderer with two render threads, at 1280x720
// and the default quality: the 3D store, the HUD over it and the swap, each frame stepped by the
// real time it took, as `grocer` runs, at the quality level the first start measures. Two stores:
//  - default_store: the gameplay scene of a fresh install (08:00, the first room, closed);
//  - busy_store: the end of a busy day: every section bought, 48 stocked shelves, the store open
//    at 21:30 with its lamps on and 50 customers sent in, seen from the entrance down the aisles.
// The benchmark sets LP_NUM_THREADS=2 itself and checks that llvmpipe started exactly two threads;
// on another renderer the figures would mean something else, so it stops there. With
// GROCER_BENCH_SCREENSHOTS=DIR it saves the last measured view of each store there.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/grocer_bench --benchmark_filter=WindowFrames
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchMetric.h"
#include "bench/BenchWindow.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/QualityProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/SkyTime.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Clock = std::chrono::steady_clock;

constexpr int kBusyCustomers = 50;
constexpr float kLateHour = 21.5f;

// The software renderer's workers (threads of this process whose name starts with "llvmpipe-"):
// how many there are and the CPU time they have run, in milliseconds.
struct RasterThreads {
  int count = 0;
  double cpuMs = 0;
};

RasterThreads LlvmpipeThreads() {
  RasterThreads out;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return {-1, 0};
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(task + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.rfind("llvmpipe-", 0) != 0) continue;
    ++out.count;
    // The first figure of schedstat is the time run on a CPU, in nanoseconds.
    std::ifstream schedstat(task + "/schedstat");
    double ns = 0;
    if (schedstat >> ns) out.cpuMs += ns / 1e6;
  }
  closedir(tasks);
  return out;
}

double MainThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string BusyStoreShelves() {
  std::string list;
  int id = 0;
  for (float z : {10.5f, 13.5f})
    for (int k = 0; k < 24; ++k) {
      const float x = -8 + 2.2f * static_cast<float>(k);
      list += std::string(list.empty() ? "" : ",") + R"({"id": )" + std::to_string(++id) +
              R"(, "itemName": ["Spaghetti", "PotatoChips", "TomatoSoup", "CannedBeans"],)" +
              R"( "itemNumber": [32, 20, 36, 36], "tagPrice": [1.5, 1.75, 1.5, 1.5], "position": {"x": )" +
              std::to_string(x) + R"(, "y": 0, "z": )" + std::to_string(z) +
              R"(}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0})";
    }
  return R"({"list": [)" + list + "]}";
}

void SaveBusyStore(engine::PrefStore& prefs) {
  prefs.SetInt("PlayerTutorialStep", 24);
  // A rating request would stop the game clock: this player rated the game long ago.
  prefs.SetInt("Reviewed", 0);
  prefs.SetString("ShelfData", BusyStoreShelves());
  prefs.SetString("userData", R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201},)"
                              R"({"instanceID":202},{"instanceID":203},{"instanceID":204},{"instanceID":205},)"
                              R"({"instanceID":206},{"instanceID":207}],"storeLevel":5,"storeExp":0,"money":500,)"
                              R"("energy":100,"USER_TYPE":"free"})");
  prefs.SetString("EndDayData", R"({"passDay": 0, "time": )" + std::to_string(kLateHour) + "}");
}

// Opens the store and sends the customers in, then lets them walk in and reach their spots.
void FillWithCustomers(engine::Engine& eng) {
  GameManager& gm = *GameManager::instance;
  gm.OnChangeStoreBoardClick();
  MyStore& store = *gm.store;
  CustomerController& controller = *CustomerController::instance;
  store.maxCustomer = kBusyCustomers;
  controller.maxCustomer = kBusyCustomers;
  PoolingController& pool = *PoolingController::Instance();
  for (int i = 0; i < kBusyCustomers; ++i) {
    Customer* c = pool.SpawnCustomer(&controller.node(), false);
    c->Setup(i % 2 ? controller.points2 : controller.points1);
    c->id = 1000 + i;
    controller.listCustomer.emplace_back(c);
  }
  for (int i = 0; i < 60 * 20; ++i) eng.Step();
}

// The player at the entrance, looking down the aisles.
void LookDownTheAisles(engine::Engine& eng) {
  if (engine::SceneNode* player = eng.scenes().active().Find("Player")) {
    player->SetPosition({-9, 0, 8});
    player->SetEulerAngles({0, 78, 0});
  }
}

void RunWindowFrames(benchmark::State& state, bool busy) {
  setenv("LP_NUM_THREADS", "2", 1);
  auto window = OpenBenchWindow(state);
  if (!window) return;
  engine::Engine eng(engine::EngineOptions{});
  RegisterGameComponents();
  if (busy) SaveBusyStore(eng.prefs());
  if (!eng.scenes().LoadSceneNow("Gameplay") || !GameManager::instance) {
    state.SkipWithError("no gameplay scene");
    return;
  }
  eng.Step();
  // The busy store is brought to its state before anything is drawn: the customers' walk in is
  // stepped headless.
  if (busy) {
    FillWithCustomers(eng);
    LookDownTheAisles(eng);
  }
  std::string error;
  auto renderer = engine::Renderer::Create(eng, error);
  auto ui = renderer ? engine::UiRenderer::Create(eng, error) : nullptr;
  if (!ui) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int threads = LlvmpipeThreads().count;
  if (threads != 2) {
    state.SkipWithError(
        ("not Mesa's software renderer on two threads (" + std::to_string(threads) + " llvmpipe threads)").c_str());
    return;
  }
  // The default quality is what the first start measures, in the fresh store; the busy store
  // keeps that level (GROCER_BENCH_QUALITY=N sets one instead).
  static int firstStartLevel = -1;
  if (const char* q = std::getenv("GROCER_BENCH_QUALITY")) {
    eng.device().qualityLevel = std::clamp(std::atoi(q), 0, 4);
  } else if (firstStartLevel < 0 || !busy) {
    firstStartLevel = engine::QualityProbe::PickLevel(eng, *renderer, [&] { window->Present(); });
  } else {
    eng.device().qualityLevel = firstStartLevel;
  }
  auto frame = [&, last = Clock::now()]() mutable {
    window->PumpEvents(eng);
    const auto now = Clock::now();
    eng.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    window->Present();
  };
  for (int i = 0; i < 30; ++i) frame();
  const double gameStart = eng.time().time();
  const auto start = Clock::now();
  const double rasterStart = LlvmpipeThreads().cpuMs, mainStart = MainThreadCpuMs();
  for (auto _ : state) frame();
  const double rasterMs = LlvmpipeThreads().cpuMs - rasterStart, mainMs = MainThreadCpuMs() - mainStart;
  // What was measured can be looked at: the last frame, drawn once more and kept.
  if (const char* dir = std::getenv("GROCER_BENCH_SCREENSHOTS")) {
    window->PumpEvents(eng);
    eng.Step(0);
    std::string shotError;
    const std::string name = busy ? "/window_busy_store.png" : "/window_default_store.png";
    if (!renderer->SaveScreenshot(std::string(dir) + name, shotError)) state.SkipWithError(shotError.c_str());
    window->Present();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const engine::RenderStats& stats = renderer->stats();
  const double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
  if (!(eng.time().time() > gameStart)) state.SkipWithError("the game clock stood still");
  state.counters["fps"] = fps;
  // CPU time a frame, which the shared machine's load changes far less than the wall time: the
  // game and the vertex work on the main thread, the pixels on the two workers (summed). With
  // both under a frame's budget (16.7 ms main, 33 ms workers) the store can hold 60 fps.
  const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["mainCpuMs"] = mainMs / frames;
  state.counters["rasterCpuMs"] = rasterMs / frames;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["lamps"] = stats.pointLights;
  state.counters["triangles"] = stats.triangles;
  state.counters["instances"] = stats.instances;
  state.counters["occluded"] = stats.occluded;
  state.counters["renderMs"] = stats.renderMs;
  state.counters["quality"] = eng.device().qualityLevel;
  state.counters["uiDrawCommands"] = ui->stats().drawCommands;
  if (busy) {
    state.counters["inside"] = static_cast<double>(GameManager::instance->store->currentCustomers.size());
    grocer::bench::PrintMetric("window_fps_2_threads_busy_store", fps, "fps");
    grocer::bench::PrintMetric("draw_calls_busy_store", stats.drawCalls, "calls");
  } else {
    grocer::bench::PrintMetric("window_fps_2_threads_default_store", fps, "fps");
  }
  ui.reset();
  renderer.reset();
}

void BM_WindowFrames_DefaultStore(benchmark::State& state) {
  RunWindowFrames(state, false);
}
void BM_WindowFrames_BusyStore(benchmark::State& state) {
  RunWindowFrames(state, true);
}
BENCHMARK(BM_WindowFrames_DefaultStore)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_WindowFrames_BusyStore)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
