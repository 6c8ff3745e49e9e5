// Frames of the gameplay scene in a large store (200 stocked shelves, every section bought, two
// hired cashiers serving) with 10, 50 and 200 customers sent in through the door, and with no
// customer at all. After a warm-up of 20 game seconds in which the customers walk in, shop and
// queue, each iteration is one 60 Hz frame: navigation crowd, animators, customers' state
// machines, checkouts, physics with its triggers, the HUD and the rest of the scene. The bare
// reference runs only the crowd's update and Bullet's step of the same scene, so the game's
// overhead around them shows as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchFrames.h"
#include "bench/BenchGame.h"
#include "bench/BenchMetric.h"
#include "bench/FrameProbe.h"
#include "bench/InstructionCount.h"
#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"

namespace {

using namespace grocer::bench;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 60 * 20;

// The large store running with `customers` sent in and warmed up; null with the benchmark
// failed when the scene did not start.
std::unique_ptr<engine::Engine> WarmStore(benchmark::State& state, int customers) {
  auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
  WriteStore(eng->prefs(), StoreSave{});
  if (const std::string error = StartGameplay(*eng); !error.empty()) {
    Fail(state, error);
    return nullptr;
  }
  if (ShelvesInStore() != kMaxShelves) {
    Fail(state, "the large store did not load whole");
    return nullptr;
  }
  OpenStore();
  if (customers > 0)
    SendCustomers(customers);
  else
    NoMoreCustomers();
  for (int i = 0; i < kWarmUpFrames; ++i) eng->Step();
  return eng;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// `gameSeconds` is how far the game clock ran over the timed frames: the speed is game time per
// wall time, whatever the frame length or time scale.
void ReportFrames(benchmark::State& state, engine::Engine& eng, const std::string& scene, double wall,
                  double gameSeconds, uint64_t allocations) {
  auto& physics = eng.RequireService<engine::PhysicsWorld>();
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["bodies"] = static_cast<double>(physics.rigidbodyCount());
  state.counters["trigger_pairs"] = static_cast<double>(physics.triggerPairCount());
  const double frames = static_cast<double>(state.iterations());
  PrintMetric("frame_cost_" + scene, 1e3 * wall / frames, "ms");
  PrintMetric("headless_speed_" + scene, gameSeconds / wall, "game_s/s");
  PrintMetric("allocations_per_frame_" + scene, static_cast<double>(allocations) / frames, "allocations");
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_Customers_LargeStore(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  auto eng = WarmStore(state, customers);
  if (!eng) return;
  const std::string scene = std::to_string(customers) + "_customers";
  const FrameProbe probe(*eng);
  const int64_t served = CustomersServed(*eng);
  const uint64_t allocations = Allocations();
  InstructionRegion instructions(scene);
  const auto start = Clock::now();
  for (auto _ : state) eng->Step();
  const double wall = Seconds(start);
  instructions.End(state.iterations());
  const uint64_t allocated = Allocations() - allocations;
  state.counters["inside"] = CustomersInside();
  state.counters["cashiers"] = CashiersWorking();
  state.counters["served"] = static_cast<double>(CustomersServed(*eng) - served);
  if (!probe.Check(state, scene, 1)) return;
  ReportFrames(state, *eng, scene, wall, probe.GameSeconds(), allocated);
}
BENCHMARK(BM_Customers_LargeStore)
    ->ArgName("customers")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMicrosecond);

void BM_Customers_EmptyLargeStore(benchmark::State& state) {
  auto eng = WarmStore(state, 0);
  if (!eng) return;
  const FrameProbe probe(*eng);
  const double hour = DayHour();
  const uint64_t allocations = Allocations();
  InstructionRegion instructions("empty_200_shelves");
  const auto start = Clock::now();
  for (auto _ : state) eng->Step();
  const double wall = Seconds(start);
  instructions.End(state.iterations());
  const uint64_t allocated = Allocations() - allocations;
  if (!probe.Check(state, "empty store", 0)) return;
  if (!(DayHour() > hour)) {
    Fail(state, "empty store: the day clock stood still");
    return;
  }
  if (CustomersInside() != 0) {
    Fail(state, "empty store: customers came in");
    return;
  }
  ReportFrames(state, *eng, "empty_200_shelves", wall, probe.GameSeconds(), allocated);
}
BENCHMARK(BM_Customers_EmptyLargeStore)->Iterations(TimedFrames())->Unit(benchmark::kMicrosecond);

// The same scene as BM_Customers_LargeStore/50 from the same start, with only the crowd's update
// (every frame) and Bullet's step (at the fixed step) run: what the game costs at the least.
void BM_Customers_BareCrowdAndBullet(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  auto eng = WarmStore(state, customers);
  if (!eng) return;
  const std::string scene = std::to_string(customers) + "_customers";
  auto& nav = eng->RequireService<engine::NavMesh>();
  auto& physics = eng->RequireService<engine::PhysicsWorld>();
  const FrameProbe probe(*eng);
  const float frame = static_cast<float>(eng->options().manualFrameSeconds);
  const float fixed = eng->time().fixedDeltaTime();
  float due = 0;
  double simulated = 0;
  InstructionRegion instructions("bare_" + scene);
  const auto start = Clock::now();
  for (auto _ : state) {
    nav.StepCrowdOnly(frame);
    for (due += frame; due >= fixed; due -= fixed) physics.StepBulletOnly(fixed);
    simulated += frame;
  }
  const double wall = Seconds(start);
  instructions.End(state.iterations());
  const int moved = probe.MovedAgents();
  state.counters["moved_agents"] = moved;
  if (!(simulated > 0) || moved < 1) {
    Fail(state, "bare crowd and Bullet: no agent moved");
    return;
  }
  PrintMetric("bare_cost_" + scene, 1e3 * wall / static_cast<double>(state.iterations()), "ms");
  Metrics::Instance().SetRatio("frame_over_bare_" + scene, "frame_cost_" + scene, "bare_cost_" + scene);
}
BENCHMARK(BM_Customers_BareCrowdAndBullet)
    ->ArgName("customers")
    ->Arg(50)
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
