// Rays against a store-sized field of colliders: 2,000 boxes (shelf slots on two layers) and
// 1,000 rays per iteration, as many targeting and tap rays as a busy minute of play casts.
#include <benchmark/benchmark.h>

#include "bench/BenchMetric.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace {

void BM_Physics_RaysAgainstColliders(benchmark::State& state) {
  engine::EngineOptions options;
  engine::Engine eng(options);
  engine::Layers::SetName(9, "DisplayPack");
  auto& scene = eng.scenes().active();
  const int colliders = static_cast<int>(state.range(0));
  const int rays = static_cast<int>(state.range(1));
  // Shelves of 0.5 m slots, 40 across and five high, rows 2 m apart.
  for (int i = 0; i < colliders; ++i) {
    auto* n = scene.CreateNode("Slot");
    n->SetPosition({(i % 40) * 0.6f, 0.4f + ((i / 40) % 5) * 0.45f, (i / 200) * 2.0f});
    n->SetLayer(i % 2 ? 9 : 0);
    n->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.35f, 0.4f});
  }
  auto& physics = eng.RequireService<engine::PhysicsWorld>();
  engine::Random random(7);
  std::vector<engine::Ray> batch;
  for (int i = 0; i < rays; ++i) {
    const engine::Vec3 origin(random.Range(0.0f, 24.0f), random.Range(0.5f, 2.0f), random.Range(-1.0f, 19.0f));
    const engine::Vec3 dir(random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f));
    batch.push_back({origin, dir});
  }
  const engine::LayerMask mask = engine::Layers::Mask({"DisplayPack"});
  eng.Step();
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& ray : batch) {
      engine::RaycastHit hit;
      hits += physics.Raycast(ray, hit, 10.0f, mask) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  if (hits == 0) grocer::bench::Fail(state, "no ray hit a collider");
  state.counters["rays_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * rays, benchmark::Counter::kIsRate);
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * rays);
}
BENCHMARK(BM_Physics_RaysAgainstColliders)->Args({2000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
