// A first order played through the HUD alone: the player, standing at the computer (its button
// is offered as the look probe offers it), taps the computer button, looks at the management
// tab, goes back to the store tab, raises the count of the first product to two packages, adds
// it and the second product to the cart and buys. The paid order is in the delivery queue with
// its countdown running, the money is down by the cart's total, the computer has closed, and the
// run report counts the order.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "src/computer/ProductView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/GameSetup.h"
#include "src/floor/DeliveryManager.h"
#include "tests/support/HudScene.h"

namespace {

using namespace Game::Scripts;

class FirstOrderTest : public grocer::testing::HudTest {
 protected:
  /// Taps `path` and lets the game run on for a moment, as a player would.
  void Press(const std::string& path) {
    ASSERT_TRUE(Tap(path)) << path;
    Step(20);
  }
};

TEST_F(FirstOrderTest, AFirstOrderThroughTheComputerReachesTheDelivery) {
  const std::string store = "Computer/MainContent/Pages/StorePage";
  const std::string rows = store + "/ProductPage/Viewport/Content/";
  hud().ActiveBtnComputer(true);
  Press("DefaultButtons/BtnComputer");
  ASSERT_TRUE(StepUntil([&] { return hud().uIStoreController->IsOpen(); }, 60));
  EXPECT_FALSE(Visible("DefaultButtons/BtnComputer"));

  Press("Computer/MainContent/Tabs/TabManagement");
  EXPECT_TRUE(Visible("Computer/MainContent/Pages/ManagementPage"));
  EXPECT_FALSE(Visible(store));
  Press("Computer/MainContent/Tabs/TabStore");
  ASSERT_TRUE(Visible(store + "/ProductPage"));

  const auto& listed = hud().uIStoreController->storeView->productView->listItems;
  ASSERT_GE(listed.size(), 2u);
  const ProductSOData* first = listed[0]->itemData;
  const ProductSOData* second = listed[1]->itemData;
  Press(rows + first->name + "/BtnPlus");
  Press(rows + first->name + "/BtnAdd");
  Press(rows + second->name + "/BtnAdd");
  EXPECT_TRUE(Visible(store + "/CartPanel/CartList/Viewport/Content/Line1"));
  Press(store + "/CartPanel/BtnBuy");

  const float total = 2 * first->packagePrice + second->packagePrice;
  EXPECT_NEAR(user().money, 40 - total, 1e-4);
  EXPECT_FALSE(hud().uIStoreController->IsOpen());
  auto* delivery = GamePlay::DeliveryManager::instance();
  ASSERT_EQ(delivery->listDeliveryItems.size(), 2u);
  EXPECT_EQ(delivery->listDeliveryItems[0].item, first);
  EXPECT_EQ(delivery->listDeliveryItems[0].count, 2);
  EXPECT_EQ(delivery->listDeliveryItems[1].item, second);
  EXPECT_EQ(delivery->listDeliveryItems[1].count, 1);
  EXPECT_TRUE(delivery->hasItem);
  EXPECT_GT(delivery->targetTime, 0);

  engine::Json report = engine::Json::MakeObject();
  FillRunReport(*engine, report);
  ASSERT_TRUE(report.Find("ordersPlaced"));
  EXPECT_EQ(report.Find("ordersPlaced")->AsInt(), 1);
  EXPECT_NEAR(report.Find("money")->AsNumber(), 40 - total, 0.01);
}

}  // namespace
