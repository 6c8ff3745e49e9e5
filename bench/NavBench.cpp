// Navigation: 50 agents walking a store-sized mesh (20 m x 30 m, 20 shelves), and the bake of
// that store. The shelves are baked static boxes, or carved obstacles as movable furniture is.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/BenchMetric.h"
#include "bench/FrameProbe.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticGeometry.h"

namespace {

using engine::Vec3;

// A box centred on its node that feeds the bake directly, with no collider or mesh needed. It
// contributes only while active and enabled.
struct BenchBox : engine::Component, engine::StaticGeometrySource {
  Vec3 size{1, 1, 1};
  bool ContributesStaticGeometry() const override { return isActiveAndEnabled(); }
  void AppendStaticGeometry(engine::GeometryBuffer& out) const override {
    out.AddBox(node().localToWorld(), Vec3(0), size);
  }
};

// A 20 x 30 floor with four rows of five shelves (3 m long, 0.8 m deep, 1.8 m high).
void BuildStore(engine::Scene& scene, bool carved) {
  auto* floor = scene.CreateNode("Floor");
  // Half the 0.1 m thickness below zero, which puts the walking surface at y = 0, the height
  // RandomPoint samples at.
  floor->SetPosition(Vec3(0, -0.05f, 0));
  floor->AddComponent<BenchBox>()->size = Vec3(20, 0.1f, 30);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 5; ++row) {
      auto* shelf = scene.CreateNode("Shelf");
      // Columns stand at x = -6, -2, 2 and 6 and rows at z = -10 to 10, leaving aisles 3.2 m wide
      // and gaps of 2 m between shelf ends. A centre height of 0.9 rests a 1.8 m shelf on the
      // floor.
      shelf->SetPosition(
          Vec3(-6.0f + 4.0f * static_cast<float>(column), 0.9f, -10.0f + 5.0f * static_cast<float>(row)));
      const Vec3 size(0.8f, 1.8f, 3.0f);
      if (carved)
        shelf->AddComponent<engine::NavMeshObstacle>()->size = size;
      else
        shelf->AddComponent<BenchBox>()->size = size;
    }
}

// Draws points up to half a metre from the floor's edges and retries until one lies near the mesh.
// It returns only on a hit, so the mesh must be built and not empty.
Vec3 RandomPoint(engine::NavMesh& nav, std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-9.5f, 9.5f);
  std::uniform_real_distribution<float> z(-14.5f, 14.5f);
  for (;;)
    if (auto hit = nav.SamplePosition(Vec3(x(rng), 0, z(rng)), 0.5f)) return hit->position;
}

void BM_Nav_50AgentsWalkingAStore(benchmark::State& state) {
  engine::Engine eng;
  auto& scene = eng.scenes().active();
  BuildStore(scene, state.range(0) != 0);
  auto& nav = eng.RequireService<engine::NavMesh>();
  // Must precede the loop below, which samples the mesh for starts and destinations.
  nav.Build();
  // The fixed seed gives each run the same starting places and first destinations.
  std::mt19937 rng(1);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    auto* node = scene.CreateNode("Customer");
    node->SetPosition(RandomPoint(nav, rng));
    auto* agent = node->AddComponent<engine::NavMeshAgent>();
    agent->SetDestination(RandomPoint(nav, rng));
    agents.push_back(agent);
  }
  // Let them spread out before measuring.
  for (int i = 0; i < 120; ++i) eng.Step();
  int trips = 0;
  const grocer::bench::FrameProbe probe(eng);
  for (auto _ : state) {
    eng.Step();
    // Agents about to arrive get a new destination, so the crowd does not come to rest during a
    // long run. This bookkeeping is part of the timed frame.
    for (auto* agent : agents)
      if (agent->remainingDistance() < 0.3f) {
        agent->SetDestination(RandomPoint(nav, rng));
        ++trips;
      }
  }
  // At least half of the 50 agents must have moved.
  if (!probe.Check(state, "50 agents", 25)) return;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["trips"] = trips;
  state.counters["on_mesh"] = nav.stats().agentsOnMesh;
}
BENCHMARK(BM_Nav_50AgentsWalkingAStore)->ArgName("carved")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Nav_BakeStore(benchmark::State& state) {
  engine::Engine eng;
  BuildStore(eng.scenes().active(), state.range(0) != 0);
  auto& nav = eng.RequireService<engine::NavMesh>();
  // The store is laid out once, outside the timing; each iteration repeats the whole build.
  for (auto _ : state) nav.Build();
  if (nav.stats().polygons == 0) grocer::bench::Fail(state, "the store baked to an empty mesh");
}
BENCHMARK(BM_Nav_BakeStore)->ArgName("carved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
