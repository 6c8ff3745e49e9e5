#pragma once
// The real gameplay scene set up for customers: the tutorial finished, the two default shelves
// stocked, and helpers that play the checkout the way a player does, through taps on the world
// and presses of HUD buttons.
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Camera.h"
#include "engine/ui/UiEventSystem.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "tests/support/GameplayScene.h"

namespace grocer::testing {

/// The default shelves' save with every slot holding `units` units of a shelf product (at
/// most two on the smaller shelf).
inline std::string StockedShelves(int units) {
  const std::string n = std::to_string(units);
  // The smaller shelf's slots hold two units of these products.
  const std::string a = std::to_string(units < 2 ? units : 2);
  return R"({"list": [
    {"id": 1, "itemName": ["BottledWater", "CannedBeans", "TomatoSoup"], "itemNumber": [)" +
         a + "," + a + "," + a +
         R"(], "tagPrice": [1, 1.5, 1.5],
     "position": {"x": 2, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 6},
    {"id": 2, "itemName": ["Spaghetti", "PotatoChips", "ChocolateBar", "GummyBears"], "itemNumber": [)" +
         n + "," + n + "," + n + "," + n + R"(], "tagPrice": [1.5, 1.75, 1.25, 1.95],
     "position": {"x": 5, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0}]})";
}

class CustomerSceneTest : public GameplayTest {
 protected:
  using Checkout = Game::Scripts::GamePlay::Checkout;
  using Customer = Game::Scripts::GamePlay::Customer;

  /// The scene with the tutorial finished and the default shelves holding `units` each.
  void Load(int units = 6) {
    engine->prefs().SetInt("PlayerTutorialStep", 24);
    engine->prefs().SetString("ShelfData", StockedShelves(units));
    ASSERT_TRUE(LoadGameplay(*engine));
    Step();
  }

  engine::UiEventSystem& ui() { return engine->RequireService<engine::UiEventSystem>(); }
  Game::Scripts::GamePlay::MyStore& store() { return *gm().store; }
  Game::Scripts::GamePlay::Character::Player& player() { return *gm().player; }
  Checkout& checkout(int id) { return *store().GetCheckoutTableById(id); }

  void OpenStore() {
    if (gm().storeStatus->status != Game::Scripts::GamePlay::StoreStatus::STATUS::OPEN) {
      ASSERT_TRUE(ui().Press("HUD/DefaultButtons/BtnChangeBoardStore"));
    }
  }

  /// The player looks at `c` (as the look probe remembers it) and presses the checkout button.
  void EnterCheckout(Checkout& c) {
    player().checkoutTable = &c;
    // The look probe would show the button while the counter is in view.
    Game::Scripts::MainUI::UIController::Instance()->ActiveBtnCheckout(true);
    ASSERT_TRUE(ui().Press("HUD/DefaultButtons/BtnCheckout"));
    Step(40);  // the walk behind the counter
  }

  /// Taps the screen where the main camera sees `world`; false when it is off screen.
  bool TapWorld(const engine::Vec3& world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    const auto& d = engine->device();
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(d.screenWidth) ||
        s.y > static_cast<float>(d.screenHeight))
      return false;
    const bool tookByUi = ui().Tap({s.x, s.y});
    Step();
    return !tookByUi;
  }

  /// Where a tap hits a node's collider: the middle of its bounds.
  static engine::Vec3 Middle(engine::SceneNode& n) {
    if (auto* c = n.GetComponent<engine::Collider>()) return c->bounds().center;
    return n.position();
  }

  bool TapProduct(Game::Scripts::GamePlay::ProductItem& item) { return TapWorld(Middle(item.node())); }

  /// Taps every product on the counter until none is left; false when a tap scanned nothing.
  bool ScanAll(Checkout& c) {
    for (int guard = 0; !c.waitingProduct.empty() && guard < 40; ++guard) {
      const size_t before = c.waitingProduct.size();
      if (!TapProduct(*c.waitingProduct.front().get())) return false;
      if (c.waitingProduct.size() == before) return false;
    }
    return c.waitingProduct.empty();
  }

  /// Types `digits` on the card keypad, key by key.
  void Type(const std::string& digits) {
    for (char ch : digits) {
      const std::string key = ch == '.' ? "KeyPoint" : std::string("Key") + ch;
      ASSERT_TRUE(ui().Press("HUD/CashOutMainUI/Credit/" + key)) << key;
    }
  }
  void PressUi(const std::string& path) { ASSERT_TRUE(ui().Press(path)) << path; }

  /// Steps until some customer stands at `c`'s counter with its products laid down.
  bool WaitForCustomerAt(Checkout& c, int maxFrames = 60 * 180) {
    return StepUntil(
        [&] {
          return c.activeCustomer && c.activeCustomer->status == Customer::STATUS::PAY && c.isReadyCheckout &&
                 !c.waitingProduct.empty();
        },
        maxFrames);
  }

  static const Game::Scripts::ProductSOData* Product(const char* name) {
    return Game::Scripts::ItemDataList::Instance()->GetItemDataByName(name);
  }

  /// A customer from the pool walking up to `c` with `count` units of each named product, as if
  /// it had just shopped; after paying it walks the first street path.
  Customer* CustomerAtCounter(Checkout& c, const std::vector<std::pair<const char*, int>>& basket) {
    auto* pool = Game::Scripts::GamePlay::PoolingController::Instance();
    auto* controller = Game::Scripts::GamePlay::CustomerController::instance;
    Customer* customer = pool->SpawnCustomer(&controller->node(), false);
    controller->listCustomer.emplace_back(customer);
    customer->points = controller->points;
    customer->index = 2;
    customer->targetPoint = customer->points[2];
    for (const auto& [name, count] : basket)
      for (int i = 0; i < count; ++i) {
        auto* unit = pool->SpawnProduct(&customer->node(), Product(name));
        unit->node().SetLocalScale(engine::Vec3(0));
        customer->listBuyItems.emplace_back(unit);
      }
    customer->status = Customer::STATUS::WALKING_TO_PAY;
    customer->checkoutTable = &c;
    c.AddCustomer(customer);
    const engine::Vec3 place = c.GetCustomerPosition(customer);
    customer->node().SetPosition(place + engine::Vec3(0.5f, 0, 0.5f));
    if (!customer->agent->enabled()) customer->agent->SetEnabled(true);
    customer->agent->Warp(place + engine::Vec3(0.5f, 0, 0.5f));
    customer->agent->SetDestination(place);
    return customer;
  }

  /// The shown card or cash of the customer being served at `c`.
  engine::SceneNode* PayObject(Checkout& c) {
    Customer* customer = c.activeCustomer.get();
    if (!customer) return nullptr;
    return customer->payType == Customer::PAY_TYPE::CREDIT ? customer->creditCard.get() : customer->cash.get();
  }

  /// Lays out `dollars` of change from the drawer's buttons, largest first.
  void LayOutChange(float dollars) {
    static const std::pair<const char*, int> kDrawer[] = {
        {"Note_100", 10000}, {"Note_50", 5000}, {"Note_20", 2000}, {"Note_10", 1000}, {"Note_5", 500}, {"Note_1", 100},
        {"Coin_50c", 50},    {"Coin_25c", 25},  {"Coin_10c", 10},  {"Coin_5c", 5},    {"Coin_1c", 1}};
    long cents = std::lround(dollars * 100.0f);
    for (const auto& [button, value] : kDrawer)
      while (cents >= value) {
        PressUi(std::string("HUD/CashOutMainUI/Cash/") + button);
        cents -= value;
      }
  }

  /// Units of products waiting in the product pool.
  static size_t PooledUnits() {
    size_t n = 0;
    for (const auto& [key, queue] : Game::Scripts::GamePlay::PoolingController::Instance()->productPool._pools)
      n += queue.size();
    return n;
  }

  /// Every unit in the world: on shelves, in boxes, carried, on counters or parked in the pool.
  int UnitsEverywhere() {
    int n = 0;
    for (auto* shelf : store().Shelves()) n += shelf->UnitCount();
    n += CarriedUnits();
    for (const auto& r : store().checkoutTables)
      if (r) n += static_cast<int>(r->waitingProduct.size() + r->productItemList.size());
    return n;
  }
  int CarriedUnits() {
    int n = 0;
    if (auto* controller = Game::Scripts::GamePlay::CustomerController::instance)
      for (const auto& c : controller->listCustomer)
        if (c) n += static_cast<int>(c->listBuyItems.size());
    return n;
  }
};

}  // namespace grocer::testing
