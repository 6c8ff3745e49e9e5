// Frame cost of the gameplay scene with 10, 50 and 200 customers shopping in a full store: every
// section bought, forty-eight stocked shelves in two long rows, the store open, and the customers
// sent in through the door (the store takes in as many as it has room for; the others walk on
// along the street). After a warm-up
// in which they walk in and reach their spots, each iteration is one 60 Hz frame: navigation
// crowd, animators, customers' state machines, checkouts, physics and the rest of the scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchMetric.h"

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

std::string FullStoreShelves() {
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

void BM_Customers_ShoppingInAFullStore(benchmark::State& state) {
  engine::EngineOptions options;
  engine::Engine eng(options);
  RegisterGameComponents();
  eng.prefs().SetInt("PlayerTutorialStep", 24);
  eng.prefs().SetString("ShelfData", FullStoreShelves());
  eng.prefs().SetString("userData", R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201},)"
                                    R"({"instanceID":202},{"instanceID":203},{"instanceID":204},{"instanceID":205},)"
                                    R"({"instanceID":206},{"instanceID":207}],"storeLevel":5,"storeExp":0,"money":500,)"
                                    R"("energy":100,"USER_TYPE":"free"})");
  if (!eng.scenes().LoadSceneNow("Gameplay") || !GameManager::instance) {
    state.SkipWithError("no gameplay scene");
    return;
  }
  eng.Step();
  GameManager& gm = *GameManager::instance;
  gm.OnChangeStoreBoardClick();
  MyStore& store = *gm.store;
  CustomerController& controller = *CustomerController::instance;
  const int customers = static_cast<int>(state.range(0));
  store.maxCustomer = customers;
  controller.maxCustomer = customers;
  PoolingController& pool = *PoolingController::Instance();
  for (int i = 0; i < customers; ++i) {
    Customer* c = pool.SpawnCustomer(&controller.node(), false);
    c->Setup(i % 2 ? controller.points2 : controller.points1);
    c->id = 1000 + i;
    controller.listCustomer.emplace_back(c);
  }
  for (int i = 0; i < 60 * 20; ++i) eng.Step();
  const auto timed = std::chrono::steady_clock::now();
  for (auto _ : state) eng.Step();
  int shopping = 0;
  for (const auto& r : controller.listCustomer)
    if (r && r->status != Customer::STATUS::WALKING_AROUND) ++shopping;
  state.counters["customers"] = customers;
  state.counters["inside"] = static_cast<double>(store.currentCustomers.size());
  state.counters["shopping"] = shopping;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (state.iterations() > 0)
    grocer::bench::PrintMetric("frame_cost_" + std::to_string(customers) + "_customers",
                               1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - timed).count() /
                                   static_cast<double>(state.iterations()),
                               "ms");
}
BENCHMARK(BM_Customers_ShoppingInAFullStore)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
