/*
 * Plays one sale at a checkout, from opening the store to tapping the customer's card or cash,
 * printing positions, screen points and state on the way. Each step needs the one before: a
 * customer must arrive before items can be scanned, and scanning precedes payment. Only arrival,
 * scanning and the tap are checked; the printed values are for reading.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/support/CustomerScene.h"
#include "src/core/DayNightCycle.h"
#include "src/hud/UIController.h"

using namespace Game::Scripts::GamePlay;

class Explore : public grocer::testing::CustomerSceneTest {};

TEST_F(Explore, Sale) {
  Load();
  OpenStore();
  auto& c = checkout(2);
  EnterCheckout(c);
  auto p = player().node().position();
  std::printf("player at %.2f %.2f %.2f state=%d\n", p.x, p.y, p.z, (int)c.state);
  ASSERT_TRUE(WaitForCustomerAt(c));
  Step(30);
  for (auto& r : c.waitingProduct) {
    auto m = Middle(r->node());
    auto s = engine::Camera::Main()->WorldToScreenPoint(m);
    // The last value is -1 for an item without a collider, otherwise 0 or 1.
    std::printf("item at %.2f %.2f %.2f -> screen %.0f %.0f %.2f col=%d\n", m.x, m.y, m.z, s.x, s.y, s.z, r->col ? r->col->enabled() : -1);
  }
  EXPECT_TRUE(ScanAll(c));
  std::printf("state=%d total=%.2f paytype=%d\n", (int)c.state, c.totalPrice, (int)c.activeCustomer->payType);
  auto* cust = c.activeCustomer.get();
  auto& obj = cust->payType == Customer::PAY_TYPE::CREDIT ? *cust->creditCard : *cust->cash;
  auto m = Middle(obj);
  auto s = engine::Camera::Main()->WorldToScreenPoint(m);
  std::printf("pay at %.2f %.2f %.2f -> screen %.0f %.0f %.2f active=%d\n", m.x, m.y, m.z, s.x, s.y, s.z, obj.activeInHierarchy());
  EXPECT_TRUE(TapWorld(m));
  std::printf("state=%d recv=%.2f change=%.2f\n", (int)c.state, c.reviceCash, c.changeCash);
}
