/*
 * Writes a saved store into the preferences as JSON text, starts the gameplay scene on it and then
 * drives the running game through its singletons. The order of calls matters: WriteStore comes
 * first, because the frame run by Started rebuilds the store from those preferences, then
 * StartGameplay or StartAutoplay, and only after an empty result the functions that act on the
 * scene. Started confirms the game manager, its store, the customer controller and the pools, so
 * later functions use them unchecked. The sign, box loader and business controller are not
 * confirmed there and are tested where used.
 */
#include "bench/BenchGame.h"

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "src/autoplay/AutoPlaySetup.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/coordinator/GameSetup.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/customers/SalesTotals.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/StoreStatus.h"

namespace grocer::bench {

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

// Five rows facing the door side, each with its shopping spots in front: 40 shelves a row from
// the entrance to the far wall, aisles of about 1.9 m between the rows.
constexpr float kRowZ[] = {4.5f, 7.0f, 9.5f, 12.0f, 15.5f};
// The 5 is the number of entries in kRowZ: with ids below kMaxShelves, id / kPerRow stays within 0
// to 4.
constexpr int kPerRow = kMaxShelves / 5;

// Positions run along a row first, then on to the next. Index 85 gives column 5 and row 2, so x =
// 2 + 5 * 1.075 = 7.375 and z = 9.5, saved under id 86 because saved ids start at 1.
std::string Shelves(int count) {
  std::string list;
  for (int id = 0; id < count && id < kMaxShelves; ++id) {
    const float x = 2.0f + 1.075f * static_cast<float>(id % kPerRow);
    const float z = kRowZ[id / kPerRow];
    list += std::string(list.empty() ? "" : ",") + R"({"id": )" + std::to_string(id + 1) +
            R"(, "itemName": ["Spaghetti", "PotatoChips", "TomatoSoup", "CannedBeans"],)" +
            R"( "itemNumber": [32, 20, 36, 36], "tagPrice": [1.5, 1.75, 1.5, 1.5], "position": {"x": )" +
            std::to_string(x) + R"(, "y": 0, "z": )" + std::to_string(z) +
            R"(}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0})";
  }
  return R"({"list": [)" + list + "]}";
}

// Between the door and the computer, off the customers' way in.
std::string Boxes(int count) {
  // Ten boxes to a row: box 13 lands in column 3 of the second row, at x = 3.45 and z = 1.3.
  std::string list;
  for (int i = 0; i < count; ++i) {
    const float x = 1.8f + 0.55f * static_cast<float>(i % 10);
    const float z = 0.7f + 0.6f * static_cast<float>(i / 10);
    list += std::string(list.empty() ? "" : ",") + R"({"BoxName": "Box15x15x15", "itemName": "CannedBeans",)" +
            R"( "itemNumber": 24, "position": {"x": )" + std::to_string(x) + R"(, "y": 0.3, "z": )" +
            std::to_string(z) + "}}";
  }
  return R"({"listData": [)" + list + "]}";
}

std::string Started(engine::Engine& eng) {
  if (!eng.scenes().LoadSceneNow(GameplaySceneName()) || !GameManager::instance) return "no gameplay scene";
  // The singletons and the store are checked only after this frame has run.
  eng.Step();
  if (!GameManager::instance->store || !CustomerController::instance || !PoolingController::Instance())
    return "the gameplay scene lacks its store, customers or pools";
  return {};
}

}  // namespace

void WriteStore(engine::PrefStore& prefs, const StoreSave& save) {
  prefs.SetInt("PlayerTutorialStep", 24);
  prefs.SetInt("Reviewed", 0);
  prefs.SetInt("ShelfCount", save.shelves);
  prefs.SetString("ShelfData", Shelves(save.shelves));
  // With no boxes, or without cashiers below, the key is left as it was rather than cleared, so a
  // store without them needs fresh preferences.
  if (save.boxes > 0) prefs.SetString("SaveCardBoard", Boxes(save.boxes));
  if (save.cashiers)
    prefs.SetString("CashierData", R"({"datas": [{"cashierName": "Anna", "timeLeft": 24, "checkoutTableId": 1},)"
                                   R"( {"cashierName": "Ben", "timeLeft": 24, "checkoutTableId": 2}]})");
  prefs.SetString("userData", R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201},)"
                              R"({"instanceID":202},{"instanceID":203},{"instanceID":204},{"instanceID":205},)"
                              R"({"instanceID":206},{"instanceID":207}],"storeLevel":5,"storeExp":0,"money":500,)"
                              R"("energy":100,"USER_TYPE":"free"})");
}

std::string StartGameplay(engine::Engine& eng) {
  RegisterGameComponents();
  return Started(eng);
}

std::string StartAutoplay(engine::Engine& eng) {
  RegisterGameComponents();
  AutoPlay::EnableAutoPlay(eng);
  return Started(eng);
}

void OpenStore() {
  GameManager& gm = *GameManager::instance;
  // Clicking only while the status is CLOSE makes a second call harmless to a store already open.
  if (gm.storeStatus && gm.storeStatus->status == StoreStatus::STATUS::CLOSE) gm.OnChangeStoreBoardClick();
}

void SendCustomers(int n) {
  MyStore& store = *GameManager::instance->store;
  CustomerController& controller = *CustomerController::instance;
  // The store and the controller each hold a limit, and both must agree; NoMoreCustomers zeroes
  // the same pair.
  store.maxCustomer = n;
  controller.maxCustomer = n;
  PoolingController& pool = *PoolingController::Instance();
  for (int i = 0; i < n; ++i) {
    Customer* c = pool.SpawnCustomer(&controller.node(), false);
    // Even indices take points1 and odd ones points2, so five customers split three to two.
    c->Setup(i % 2 ? controller.points2 : controller.points1);
    // Customers of one template never shop together; these all may.
    c->id = 1000 + i;
    controller.listCustomer.emplace_back(c);
  }
}

void NoMoreCustomers() {
  // Lowers the limits only; customers already listed are not removed here.
  GameManager::instance->store->maxCustomer = 0;
  CustomerController::instance->maxCustomer = 0;
}

int ShelvesInStore() {
  return static_cast<int>(GameManager::instance->store->Shelves().size());
}

int BoxesInStore() {
  GameManager& gm = *GameManager::instance;
  return gm.boxLoader ? static_cast<int>(gm.boxLoader->Boxes().size()) : 0;
}

int CustomersInside() {
  int inside = 0;
  // The list can hold empty entries, so its size alone could count too many.
  for (const auto& c : GameManager::instance->store->currentCustomers)
    if (c) ++inside;
  return inside;
}

int CashiersWorking() {
  GameManager& gm = *GameManager::instance;
  return gm.businessController ? gm.businessController->CashiersWorking() : 0;
}

int64_t CustomersServed(engine::Engine& eng) {
  // A running total: to get the customers of a timed stretch, subtract the value read before it.
  return SalesTotals::Of(eng).customersServed;
}

double DayHour() {
  return GameManager::instance ? GameManager::instance->Hour() : 0;
}

std::optional<int> CompletedDays(engine::Engine& eng) {
  // The qualification is needed: the bare name would find this very function and recurse without
  // end.
  return Game::Scripts::CompletedDays(eng);
}

void SaveGame() {
  GameManager::instance->SaveGame();
}

}  // namespace grocer::bench
