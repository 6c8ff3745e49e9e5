/*
 * Spawns customers from the pool on a countdown and keeps a list of those out walking, which is
 * what the cap is measured against. Update checks hour, tutorial step and head count before it
 * touches the countdown; SpawnCustomer then resets the countdown and lists the newcomer. Tutorial
 * customers take a separate path that hands them a fixed route but puts them in the same list.
 */
#include "src/customers/CustomerController.h"

#include <algorithm>

#include "src/core/CurrentEngine.h"
#include "src/core/DayClock.h"
#include "src/customers/Customer.h"
#include "src/floor/PoolingController.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

CustomerController* CustomerController::instance = nullptr;

void CustomerController::Awake() {
  instance = this;
}

void CustomerController::OnDestroy() {
  // A controller that awoke later may have taken over the pointer; it must survive the death of
  // the earlier one.
  if (instance == this) instance = nullptr;
}

// Counting also prunes the list, so this call is what frees places under the cap for customers
// that went back to the pool by themselves.
int CustomerController::CustomerCount() {
  // A customer counts only while it walks; one back in the pool is inactive.
  std::erase_if(listCustomer, [](const engine::Ref<Customer>& r) { return !r || !r->node().activeInHierarchy(); });
  return static_cast<int>(listCustomer.size());
}

void CustomerController::Update() {
  const float hour = DayClock::CurrentHour();
  // While one of these holds, the countdown stands still and later resumes where it stopped. Hour
  // 22 exactly still lets customers in.
  if (hour > kLastSpawnHour || TutorialManager::currentStep() < kFirstSpawnStep || CustomerCount() >= maxCustomer)
    return;
  if (waitTime <= 0)
    SpawnCustomer();
  else
    waitTime -= time().deltaTime();
}

void CustomerController::SpawnCustomer() {
  PoolingController* pool = PoolingController::Instance();
  Customer* customer = pool ? pool->SpawnCustomer(&node(), true) : nullptr;
  // Set even when the pool gave nobody, so a failed spawn waits its turn instead of being retried
  // every frame.
  waitTime = static_cast<float>(CurrentEngine().random().Range(1, 8));
  if (TutorialManager::currentStep() <= kTutorialPaceStep) waitTime = kTutorialSpawnSeconds;
  // A customer whose start failed has already gone back to the pool.
  if (customer && customer->node().activeInHierarchy()) listCustomer.emplace_back(customer);
}

void CustomerController::SpawnTutorialCustomer(const std::vector<engine::Ref<engine::SceneNode>>& path) {
  PoolingController* pool = PoolingController::Instance();
  Customer* customer = pool ? pool->SpawnCustomer(&node(), false) : nullptr;
  if (!customer) return;
  // Comes before the active check, so a customer left inactive by Setup is not listed.
  customer->Setup(path);
  waitTime = static_cast<float>(CurrentEngine().random().Range(1, 8));
  if (customer->node().activeInHierarchy()) listCustomer.emplace_back(customer);
}

void CustomerController::SpawnDefaultCustomer() {
  SpawnDefaultCustomer(2);
}

void CustomerController::SpawnDefaultCustomer(int count) {
  // A count of 3 gives points1, points2, points2. The cap is not checked here, yet these customers
  // count towards it.
  for (int i = 0; i < count; ++i) SpawnTutorialCustomer(i == 0 ? points1 : points2);
}

void CustomerController::RemoveCustomer(Customer* aCus) {
  if (!aCus) return;
  std::erase_if(listCustomer, [aCus](const engine::Ref<Customer>& r) { return !r || r.get() == aCus; });
  if (PoolingController* pool = PoolingController::Instance()) pool->RemoveCustomer(aCus);
}

}  // namespace Game::Scripts::GamePlay
