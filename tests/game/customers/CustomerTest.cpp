// Customers in the real scene: the entry decision, the shopping spots' queues, how many products
// a customer wants and how it picks them up, leaving empty-handed, passers-by, litter, the
// double-speed boost, and the way in through the door around the furniture.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/TrashItem.h"
#include "src/hud/TimeScaleController.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/CustomerScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

// Follows customers from the door to the shelves and the counter, forcing single conditions and
// stepping the scene to see what they do. SetUp opens the store at ten o'clock, an hour at which
// customers are admitted. Most tests take a customer from AtTheDoor, call CheckStore to give it a
// shopping spot, and step until its status changes. The controller keeps adding customers of its
// own, so tests that count people or litter first dismiss those present or set the cap.
class CustomerTest : public grocer::testing::CustomerSceneTest {
 protected:
  void SetUp() override {
    Load();
    OpenStore();
    gm().dayNightCycle->SetHour(10);
  }
  CustomerController& controller() { return *CustomerController::instance; }

  /// A customer from the pool standing at the door, the decision point of its path.
  Customer* AtTheDoor(int id = 0) {
    Customer* c = PoolingController::Instance()->SpawnCustomer(&controller().node(), false);
    // The agent is switched on before the Warp below, which needs a working agent to place the
    // customer.
    if (!c->agent->enabled()) c->agent->SetEnabled(true);
    // With id 0 the customer keeps the id it came with. Tests pass an id where identity matters,
    // as for the twin already inside.
    if (id) c->id = id;
    c->points = controller().points;
    // The decision point is the last waypoint but one: on a path of six points that is index 4.
    c->index = static_cast<int>(c->points.size()) - 2;
    c->targetPoint = c->points[static_cast<size_t>(c->index)];
    // Set by hand, because a customer can also turn out to be a passer-by, who does not enter.
    c->canBuy = true;
    c->status = Customer::STATUS::WALKING_AROUND;
    c->node().SetPosition(c->targetPoint->position());
    c->agent->Warp(c->targetPoint->position());
    // The pool was asked directly, so the customer has to be entered in the controller's list
    // here.
    controller().listCustomer.emplace_back(c);
    return c;
  }

  /// Sends the customer on its way out of the store and back to the pool.
  void Dismiss(Customer* c) { c->RemoveCustomer(); }
};

TEST_F(CustomerTest, EntersOnlyAtItsDecisionPointWhileTheStoreAdmitsIt) {
  // The customer starts out fit to enter, and arrange then changes one thing about it or the
  // store. A refusal can therefore be put down to that one condition.
  struct Case {
    const char* name;
    std::function<void(Customer&)> arrange;
    bool enters;
  };
  // The board works as a toggle: the store was opened just before, so one click closes it.
  auto closeStore = [this](Customer&) { gm().OnChangeStoreBoardClick(); };
  const Case cases[] = {
      {"open, before 23:00, a stocked spot free", [](Customer&) {}, true},
      {"a waypoint before the door", [](Customer& c) { c.index = 1; }, false},
      {"a passer-by", [](Customer& c) { c.canBuy = false; }, false},
      {"store closed", closeStore, false},
      {"store full", [this](Customer&) { store().maxCustomer = 0; }, false},
      {"midnight", [this](Customer&) { gm().dayNightCycle->SetHour(0); }, false},
      {"23:00", [this](Customer&) { gm().dayNightCycle->SetHour(23); }, false},
      {"22:59", [this](Customer&) { gm().dayNightCycle->SetHour(22.99f); }, true},
      {"its twin inside", [this](Customer& c) { store().AddCustomer(AtTheDoor(c.id)); }, false},
      {"another shopper inside", [this](Customer& c) { store().AddCustomer(AtTheDoor(c.id + 100)); }, true},
      {"every spot taken",
       [this](Customer&) {
         // One customer in a spot's queue is enough to make the spot unavailable.
         for (const auto& spot : store().shopPoints) spot->AddCustomer(AtTheDoor(77));
       },
       false},
      {"every shelf empty",
       [this](Customer&) {
         // Units are taken from the end of a pack until it is empty and handed back to the pool.
         // With no stock left, no spot is worth entering for.
         for (auto* shelf : store().Shelves())
           for (const auto& pack : shelf->packs)
             while (pack->HaveProduct()) PoolingController::Instance()->RemoveProduct(pack->RemoveLastItem());
       },
       false},
  };
  for (const auto& c : cases) {
    // Cases close the store, empty shelves or change the cap, so each starts from a fresh scene.
    // Load also undoes what SetUp did, hence the opening and the hour again. The macro is needed
    // because a fatal failure inside Load would otherwise leave only Load, not the test.
    ASSERT_NO_FATAL_FAILURE(Load());
    OpenStore();
    gm().dayNightCycle->SetHour(10);
    // The twin case adds a second customer with this same id, 3, and is refused; the other shopper
    // gets 103 and is no hindrance. Identity here is the id, not the object.
    Customer* customer = AtTheDoor(3);
    c.arrange(*customer);
    EXPECT_EQ(customer->CheckStore(), c.enters) << c.name;
    if (!c.enters) {
      EXPECT_EQ(customer->status, Customer::STATUS::WALKING_AROUND) << c.name;
      continue;
    }
    EXPECT_EQ(customer->status, Customer::STATUS::WALKING_TO_SHOP) << c.name;
    ShopInteractionPoint* spot = customer->shopPoint.get();
    ASSERT_TRUE(spot) << c.name;
    // The spot is taken at the moment of entry: the customer is already first in its queue before
    // it has walked there.
    EXPECT_TRUE(spot->CanBuyProducts(customer));
    EXPECT_NE(
        std::find(store().currentCustomers.begin(), store().currentCustomers.end(), engine::Ref<Customer>(customer)),
        store().currentCustomers.end());
    EXPECT_GE(customer->productNumber, 1);
    EXPECT_LE(customer->productNumber, 5);
  }
}

TEST_F(CustomerTest, ShoppingSpotQueuesAndTheirPlaces) {
  ShopInteractionPoint& spot = *store().shopPoints.front();
  EXPECT_TRUE(spot.CanBuy());
  Customer* a = AtTheDoor(1);
  Customer* b = AtTheDoor(2);
  const engine::Vec3 at = spot.node().position(), forward = spot.node().forward();
  // Someone not in the queue gets a place one unit in front of the spot, while the queue itself
  // grows backwards: first on the spot, second one unit behind.
  EXPECT_NEAR(glm::distance(spot.GetWaitingPosition(a), at + forward), 0, 1e-5) << "one unit in front while absent";
  spot.AddCustomer(a);
  spot.AddCustomer(a);
  EXPECT_EQ(spot.listWaiting.size(), 1u);
  EXPECT_FALSE(spot.CanBuy()) << "a spot with a customer is not chosen";
  // CanBuy guides the choice of a spot, but AddCustomer does not enforce it, so a second customer
  // can still queue. Of the two, only the first may take products.
  spot.AddCustomer(b);
  EXPECT_TRUE(spot.CanBuyProducts(a));
  EXPECT_FALSE(spot.CanBuyProducts(b));
  EXPECT_NEAR(glm::distance(spot.GetWaitingPosition(a), at), 0, 1e-5);
  EXPECT_NEAR(glm::distance(spot.GetWaitingPosition(b), at - forward), 0, 1e-5);

  // The one behind is sent to the front at once when the first leaves.
  b->status = Customer::STATUS::WALKING_TO_SHOP;
  // The customer is made to look like one walking to this spot, so that the removal has someone to
  // send forward.
  b->shopPoint = &spot;
  spot.RemoveCustomer(a);
  EXPECT_NEAR(glm::distance(b->shopingDes, at), 0, 1e-5);
  // The centre and the tolerance are both 0.05, so this accepts a distance from 0 to 0.1, leaving
  // the agent's destination a little slack.
  EXPECT_NEAR(glm::distance(b->agent->destination(), at), 0.05f, 0.05f);

  auto* bare = NewNode("BareSpot")->AddComponent<ShopInteractionPoint>();
  EXPECT_FALSE(bare->CanBuy()) << "a spot without slots";
}

TEST_F(CustomerTest, HowManyProductsACustomerWants) {
  TutorialManager::SetCurrentStep(12);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Customer::GetProductNumber(), 5) << "the tutorial wants full baskets";
  TutorialManager::SetCurrentStep(24);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[Customer::GetProductNumber()];
  // Five different whole numbers with 1 as the smallest and 5 as the largest must be 1, 2, 3, 4
  // and 5.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 5);
  // Of 2000 draws about 200 should be 5; the tolerance lets 160 to 240 pass.
  EXPECT_NEAR(seen[5] / 2000.0, 0.1, 0.02) << "one basket in ten is full";
}

// Lower limits belong to the class above: exactly 0.5 is MEDIUM and exactly 1.5 is HIGH.
TEST_F(CustomerTest, PickUpHeightClasses) {
  const std::pair<float, Customer::BUY_POSITION> table[] = {
      {0.0f, Customer::BUY_POSITION::LOW},    {0.49f, Customer::BUY_POSITION::LOW},
      {0.5f, Customer::BUY_POSITION::MEDIUM}, {1.49f, Customer::BUY_POSITION::MEDIUM},
      {1.5f, Customer::BUY_POSITION::HIGH},   {2.2f, Customer::BUY_POSITION::HIGH}};
  for (const auto& [y, height] : table) EXPECT_EQ(Customer::BuyPositionOf(y), height) << y;
}

TEST_F(CustomerTest, AFullBasketIsPickedUpWithinTheShoppingTime) {
  Customer* c = AtTheDoor(4);
  ASSERT_TRUE(c->CheckStore());
  // Set after entry, so that the number does not depend on chance and the longest visit is the one
  // measured.
  c->productNumber = 5;
  // The lambda is called on the spot, so the sum over the shelves can be kept as a constant.
  const int before = [&] {
    int n = 0;
    for (auto* shelf : store().Shelves()) n += shelf->UnitCount();
    return n;
  }();
  std::set<std::string> states;
  std::map<ProductItem*, Customer::BUY_POSITION> classes;
  ASSERT_TRUE(StepUntil([&] { return c->status == Customer::STATUS::SHOPING; }, 60 * 30)) << "reaches its spot";
  const double started = engine->time().time();
  // The condition also serves as a recorder: at each step it notes the running animation and the
  // newest product, then tells whether shopping is over.
  ASSERT_TRUE(StepUntil(
      [&] {
        states.insert(c->anim->currentStateInfo().name);
        // emplace keeps the first entry for a product, so later steps with the same product in
        // hand do not overwrite its height class.
        if (!c->listBuyItems.empty()) classes.emplace(c->listBuyItems.back().get(), c->currentBuyPosition);
        return c->status != Customer::STATUS::SHOPING;
      },
      60 * 12));
  const double took = engine->time().time() - started;
  // A visit can end through the last pick-up clip or through the timer. Staying under the timer's
  // limit shows that five products fit in without being cut short.
  EXPECT_LT(took, Customer::kShoppingSeconds) << "the clips end the visit before the shopping timer";
  EXPECT_EQ(c->status, Customer::STATUS::WALKING_TO_PAY);
  ASSERT_EQ(c->listBuyItems.size(), 5u);
  int after = 0;
  for (auto* shelf : store().Shelves()) after += shelf->UnitCount();
  EXPECT_EQ(after, before - 5);
  for (const auto& r : c->listBuyItems) {
    EXPECT_EQ(r->node().parent(), c->Hand()) << "carried in the hand";
    EXPECT_FALSE(r->node().activeSelf()) << "then put in the bag";
  }
  EXPECT_TRUE(states.count("LookAround"));
  // Which height is used depends on where the products lie, so one of the three clips is enough.
  EXPECT_TRUE(states.count("PickUp_Low") || states.count("PickUp_Medium") || states.count("PickUp_High"));
  // Five entries mean that the products were picked up one at a time; two in the same step would
  // have left one of them unrecorded.
  EXPECT_EQ(classes.size(), 5u);
  EXPECT_TRUE(c->bag->activeSelf());
}

TEST_F(CustomerTest, ACustomerWhoseProductsWereAllTakenLeavesWithoutPaying) {
  Customer* c = AtTheDoor(5);
  // Entry needs stock, so the slots are emptied only after the customer has been admitted and
  // given its spot.
  ASSERT_TRUE(c->CheckStore());
  ShopInteractionPoint* spot = c->shopPoint.get();
  // Others empty the slots while it walks there.
  for (const auto& pack : spot->listDisplay)
    while (pack->HaveProduct()) PoolingController::Instance()->RemoveProduct(pack->RemoveLastItem());
  ASSERT_TRUE(StepUntil([&] { return c->status == Customer::STATUS::SHOPING; }, 60 * 30));
  ASSERT_TRUE(StepUntil([&] { return c->status != Customer::STATUS::SHOPING; }, 60 * 12));
  EXPECT_EQ(c->status, Customer::STATUS::WALKING_AROUND);
  EXPECT_TRUE(c->listBuyItems.empty());
  // Leaving has to clear the customer from the spot's queue and the store's list as well. A
  // leftover entry would keep the spot taken for others.
  EXPECT_TRUE(spot->listWaiting.empty());
  EXPECT_EQ(std::find(store().currentCustomers.begin(), store().currentCustomers.end(), engine::Ref<Customer>(c)),
            store().currentCustomers.end());
  for (const auto& r : store().checkoutTables) EXPECT_EQ(r->LineLength(), 0);
}

TEST_F(CustomerTest, OneInFiveIsAPasserByOnTheFourthPath) {
  Customer* c = AtTheDoor();
  const std::set<engine::SceneNode*> street([&] {
    std::set<engine::SceneNode*> s;
    for (const auto& p : controller().point3) s.insert(p.get());
    return s;
  }());
  int passers = 0;
  for (int i = 0; i < 1000; ++i) {
    // Init draws the path and the role anew, so one customer can stand in for a thousand.
    c->Init();
    ASSERT_GE(c->points.size(), 2u);
    const bool onStreet = street.count(c->points.front().get()) > 0;
    // Checked in both directions: a customer on the street path does not buy, and one on another
    // path does.
    EXPECT_EQ(onStreet, !c->canBuy);
    passers += c->canBuy ? 0 : 1;
  }
  // About 200 of 1000 are expected, and 160 to 240 pass.
  EXPECT_NEAR(passers / 1000.0, 0.2, 0.04);
}

TEST_F(CustomerTest, LitterIsDroppedOnceAndOnlyAboveLevelTwo) {
  for (int level : {2, 3}) {
    ASSERT_NO_FATAL_FAILURE(Load());
    OpenStore();
    gm().dayNightCycle->SetHour(10);
    PlayerDataPref::userData().storeLevel = level;
    controller().maxCustomer = 0;  // nobody else comes to litter
    // The loop runs over a copy, because dismissing a customer can change the list it is in.
    for (const auto& r : std::vector(controller().listCustomer)) Dismiss(r.get());
    Customer* c = AtTheDoor(6);
    ASSERT_TRUE(c->CheckStore());
    // Chance is taken out: this customer is set to drop litter, half a second into its count.
    c->isDropTrash = true;
    c->dropTrashTime = 0.5f;
    ASSERT_TRUE(StepUntil([&] { return c->status == Customer::STATUS::SHOPING; }, 60 * 30));
    // Eight seconds go far beyond the half second, so a second piece of litter would show up.
    Step(60 * 8);
    EXPECT_EQ(store().trashes.size(), level > 2 ? 1u : 0u) << "level " << level;
    // The flag is cleared at level 2 as well, where nothing was dropped, so the attempt is not
    // repeated.
    EXPECT_FALSE(c->isDropTrash);
    EXPECT_EQ(PlayerDataPref::trashDataList().trashDatas.size(), level > 2 ? 1u : 0u);
  }
}

TEST_F(CustomerTest, DoubleSpeedSpeedsUpWalkingAndTheShoppingTimer) {
  Customer* c = AtTheDoor(7);
  Step();
  const float base = c->speedBase;
  EXPECT_FLOAT_EQ(c->agent->speed, base);
  MainUI::TimeScaleController::instance()->gameSpeed = 2;
  Step();
  EXPECT_FLOAT_EQ(c->agent->speed, 2 * base);
  c->status = Customer::STATUS::SHOPING;
  c->tmpCount = 0;
  // At double speed 60 steps, one second, add 2.0 to the count.
  Step(60);
  EXPECT_NEAR(c->tmpCount, 2.0f, 0.05f) << "two seconds of shopping in one";
}

TEST_F(CustomerTest, OutOfSightAfterPayingOrLateAtNightGoesBackToThePool) {
  controller().maxCustomer = 0;
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  const engine::Vec3 ahead = camera->node().position() + camera->node().forward() * 6.0f;
  const engine::Vec3 behind = camera->node().position() - camera->node().forward() * 6.0f;
  // Being out of sight is not enough. The customer must also have paid, or be walking around late
  // at night; one on its way to pay stays even at 23:30.
  struct Case {
    Customer::STATUS status;
    float hour;
    bool removed;
  } cases[] = {{Customer::STATUS::PAY_DONE, 10, true},
               {Customer::STATUS::WALKING_AROUND, 23.5f, true},
               {Customer::STATUS::WALKING_AROUND, 10, false},
               {Customer::STATUS::WALKING_TO_PAY, 23.5f, false}};
  for (const auto& c : cases) {
    gm().dayNightCycle->SetHour(c.hour);
    Customer* customer = AtTheDoor(8);
    customer->status = c.status;
    // Without a target point the customer has no waypoint to head for while the camera test runs.
    customer->targetPoint.reset();
    customer->agent->Warp({ahead.x, 0, ahead.z});
    Step(2);
    // While in view the customer has to stay, even if its status and the hour would let it go.
    ASSERT_TRUE(customer->node().activeInHierarchy());
    customer->agent->Warp({behind.x, 0, behind.z});
    Step(2);
    EXPECT_EQ(!customer->node().activeInHierarchy(), c.removed) << static_cast<int>(c.status) << " at " << c.hour;
    // Customers that stayed are sent off here, so they do not linger into the next case.
    if (customer->node().activeInHierarchy()) Dismiss(customer);
  }
}

TEST_F(CustomerTest, CustomersComeInThroughTheDoorAroundTheFurnitureAndQueue) {
  // Footprints nobody may stand in: shelves and counters (a customer's radius is 0.3).
  std::vector<engine::Bounds> furniture;
  for (auto* shelf : store().Shelves()) furniture.push_back(shelf->GetComponent<engine::Collider>()->bounds());
  for (const auto& r : store().checkoutTables)
    furniture.push_back(r->node().Find("Counter")->GetComponent<engine::Collider>()->bounds());
  std::map<Customer*, engine::Vec3> last;
  int crossings = 0;
  const bool queued = StepUntil(
      [&] {
        for (const auto& r : controller().listCustomer) {
          Customer* c = r.get();
          if (!c || !c->node().activeInHierarchy()) continue;
          const engine::Vec3 p = c->node().position();
          for (const auto& b : furniture) {
            // The footprint is shrunk by 0.05 on each side, so brushing along an edge does not
            // count as walking in.
            const bool inside =
                std::abs(p.x - b.center.x) < b.extents.x - 0.05f && std::abs(p.z - b.center.z) < b.extents.z - 0.05f;
            EXPECT_FALSE(inside) << c->node().name() << " walked into furniture at " << p.x << ", " << p.z;
          }
          // The front wall runs along z = 0, so a change of sign between two steps is a crossing.
          // A customer seen for the first time has no earlier position and is skipped.
          if (auto it = last.find(c); it != last.end() && (it->second.z < 0) != (p.z < 0)) {
            ++crossings;
            EXPECT_LT(std::abs(p.x), 1.5f) << "the front wall is crossed only at the door";
          }
          last[c] = p;
        }
        for (const auto& r : store().checkoutTables)
          if (r->LineLength() > 0 && r->isReadyCheckout) return true;
        return false;
      },
      60 * 120);
  EXPECT_TRUE(queued) << "a customer lays its products on a counter";
  // Without a crossing the check at the door would not have run, and the test would pass without
  // proving anything.
  EXPECT_GT(crossings, 0);
  int onShelves = 0;
  for (auto* shelf : store().Shelves()) onShelves += shelf->UnitCount();
  // The shelves start with 3 × 2 + 4 × 6 = 30 units, so fewer than 30 means customers took some.
  EXPECT_LT(onShelves, 3 * 2 + 4 * 6) << "the stocked shelves were shopped";
}

TEST_F(CustomerTest, SpawningFollowsTheTutorialTheClockAndTheCap) {
  auto& spawner = controller();
  auto alive = [&] { return spawner.CustomerCount(); };
  for (const auto& r : std::vector(spawner.listCustomer)) Dismiss(r.get());
  // With no waiting time left, the tutorial step is what holds customers back.
  spawner.waitTime = 0;
  TutorialManager::SetCurrentStep(5);
  Step(60 * 10);
  EXPECT_EQ(alive(), 0) << "nobody comes before step 6";

  TutorialManager::SetCurrentStep(6);
  // In nine and a half seconds customers come at about 0, 3, 6 and 9 seconds, which makes four.
  Step(60 * 9 + 30);
  EXPECT_EQ(alive(), 4) << "one every three seconds during the tutorial";

  for (const auto& r : std::vector(spawner.listCustomer)) Dismiss(r.get());
  TutorialManager::SetCurrentStep(24);
  std::set<float> waits;
  for (int i = 0; i < 12; ++i) {
    const int n = alive();
    // Eight seconds are enough for the longest wait of seven.
    ASSERT_TRUE(StepUntil([&] { return alive() > n; }, 60 * 8));
    // Read in the very step a customer appears, when the new wait has just been drawn and not yet
    // counted down. That is why it can be checked for whole seconds.
    waits.insert(spawner.waitTime);
    for (const auto& r : std::vector(spawner.listCustomer)) Dismiss(r.get());
  }
  for (float w : waits) {
    EXPECT_EQ(w, std::floor(w));
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 7);
  }
  EXPECT_GT(waits.size(), 2u);

  // A full street stops the countdown where it stands.
  spawner.maxCustomer = alive();
  const float frozen = spawner.waitTime;
  Step(60 * 5);
  EXPECT_EQ(spawner.waitTime, frozen);

  // Nobody new after 22:00.
  for (const auto& r : std::vector(spawner.listCustomer)) Dismiss(r.get());
  // The cap is raised again, leaving the hour as the reason that nobody comes.
  spawner.maxCustomer = 10;
  gm().dayNightCycle->SetHour(22.5f);
  Step(60 * 10);
  EXPECT_EQ(alive(), 0);

  // The two tutorial customers ignore the cap and start at the door.
  spawner.maxCustomer = 0;
  gm().dayNightCycle->SetHour(10);
  spawner.SpawnDefaultCustomer();
  // ASSERT, because the lines below index the first two entries of the list.
  ASSERT_EQ(alive(), 2);
  EXPECT_EQ(spawner.listCustomer[0]->points.front().get(), spawner.points1.front().get());
  EXPECT_EQ(spawner.listCustomer[1]->points.front().get(), spawner.points2.front().get());
  EXPECT_TRUE(spawner.listCustomer[0]->canBuy);
}

}  // namespace
