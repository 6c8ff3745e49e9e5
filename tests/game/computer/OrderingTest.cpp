// The store tab of the computer: the lists and their rows, the cart's lines and total, and the
// purchase that pays the cart and hands it to the delivery.
#include <gtest/gtest.h>

#include "engine/locale/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "src/computer/Cart.h"
#include "src/computer/CartItem.h"
#include "src/computer/FurnitureView.h"
#include "src/computer/ProductView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/SuggestPanel.h"
#include "src/tern_library/ads/ConstValue.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/EventJournal.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::UIComputer;

namespace {

// Drives the store tab through taps on scene paths and direct calls on the cart, then compares the
// game's state with the texts on screen. The main fixture opens the computer in its setup, so its
// tests start on an open store page. An order runs from a row's unit count into the cart's lines,
// and from there through the buy button into the player's money, the delivery list and the day's
// spending. The spending total and the product log are static, so the purchase test measures them
// from their values at its start. The shell fixture at the end leaves the computer closed, because
// its test prepares the player first.
const char* kStore = "Computer/MainContent/Pages/StorePage";

class OrderingTest : public grocer::testing::HudTest {
 protected:
  // The computer button has to be activated before it can be tapped, and the 30 steps let the
  // opening run its course. A failed assertion here makes gtest skip the test body.
  void SetUp() override {
    HudTest::SetUp();
    hud().ActiveBtnComputer(true);
    ASSERT_TRUE(Tap("DefaultButtons/BtnComputer"));
    Step(30);
  }
  UIStoreController& computer() { return *hud().uIStoreController; }
  StoreView& store() { return *computer().storeView; }
  Cart& cart() { return *store().cart; }
  ProductView& products() { return *store().productView; }
  // Takes the data name, such as "BottledWater", not the name shown to the player, which is "Still
  // Water" for the same product.
  const ProductSOData* Item(const char* name) { return ItemDataList::Instance()->GetItemDataByName(name); }
  // Builds the path from the row's actual node name, so it depends on the current list. An index
  // past the end throws through at().
  std::string RowPath(int index) { return std::string(kStore) + "/ProductPage/Viewport/Content/" + RowName(index); }
  std::string RowName(int index) { return products().listItems.at(static_cast<size_t>(index))->node().name(); }
  // Copies the cart's lines as name and count pairs, so one comparison covers the contents, the
  // counts and the order of the lines.
  std::vector<std::pair<std::string, int>> Lines() {
    std::vector<std::pair<std::string, int>> out;
    for (const CardItem& l : cart().datas) out.emplace_back(l.item->name, l.count);
    return out;
  }
  // Counts just the rows whose node is active. The items list may also hold null or switched-off
  // rows, so its size is not the number of lines on screen.
  int ShownCartRows() {
    int n = 0;
    for (const auto& r : cart().items) n += r && r->node().activeSelf() ? 1 : 0;
    return n;
  }
  GamePlay::DeliveryManager& delivery() { return *GamePlay::DeliveryManager::instance(); }
};

TEST_F(OrderingTest, ListsTheProductsOfOwnedLicencesAndEveryFurniturePiece) {
  ASSERT_TRUE(computer().IsOpen());
  EXPECT_TRUE(Visible(std::string(kStore) + "/ProductPage")) << "the computer opens on the product list";
  const auto& owned = user().storeLicense;
  // The lines below index owned[0], so a different number of licences has to end the test here.
  ASSERT_EQ(owned.size(), 1u);
  ASSERT_EQ(products().listItems.size(), owned[0]->items.size());
  for (size_t i = 0; i < owned[0]->items.size(); ++i) EXPECT_EQ(products().listItems[i]->itemData, owned[0]->items[i]);

  // One package holds 24 units at $0.50 each, which gives the $12.00 total for a count of one.
  StoreItemView& water = *products().listItems[0];
  EXPECT_EQ(water.textProductName->text, "Still Water");
  EXPECT_EQ(water.textCapacity->text, "24");
  EXPECT_EQ(water.textUnitPrice->text, "$0.50");
  EXPECT_EQ(water.textTotalPrice->text, "$12.00");
  EXPECT_EQ(water.licenseTxt->text, "Licence 1") << "the licence as the licence list names it";

  // A licence bought while the list is built appends its products once; the next showing lists
  // them at the end and scrolls back to the top.
  const LicenseSOData* dairy = ItemDataList::Instance()->GetLicenseByName("LicenseDairyFridge");
  user().AddLicenses(dairy);
  // The player's licences and the list are told separately. The size expected below is the sum of
  // both licences' products, so listing the dairy products twice would fail it.
  products().SpawnUnlockLicense(dairy);
  ASSERT_TRUE(Tap(std::string(kStore) + "/SubTabs/TabFurniture"));
  EXPECT_FALSE(Visible(std::string(kStore) + "/ProductPage"));
  ASSERT_EQ(store().furnitureView->listItems.size(), ItemDataList::Instance()->listFurniture.size());
  ASSERT_TRUE(Tap(std::string(kStore) + "/SubTabs/TabProducts"));
  ASSERT_EQ(products().listItems.size(), owned[0]->items.size() + dairy->items.size());
  EXPECT_EQ(products().listItems.back()->itemData, dairy->items.back());
}

TEST_F(OrderingTest, RowCountsNeverDropBelowOneAndHaveNoUpperBound) {
  StoreItemView& row = *products().listItems[0];
  // The row ends at 1 however often minus is tapped, so the eleven plus taps that follow lead to
  // exactly 12, and 12 packages at $12.00 make $144.00.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(RowPath(0) + "/BtnMinus"));
  EXPECT_EQ(row.unitCount, 1);
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(Tap(RowPath(0) + "/BtnPlus"));
  EXPECT_EQ(row.unitCount, 12);
  EXPECT_EQ(row.textUnitCount->text, "12");
  EXPECT_EQ(row.textTotalPrice->text, "$144.00");
  // The count is set directly because the largest int cannot be reached by tapping. Adding one to
  // it would be signed overflow, which is undefined in C++, so the row must leave the value alone.
  row.unitCount = std::numeric_limits<int>::max();
  row.OnUnitChange(1);
  EXPECT_EQ(row.unitCount, std::numeric_limits<int>::max()) << "the count does not wrap";
}

TEST_F(OrderingTest, CartMergesLinesAndKeepsItsRowsAndTotalInStep) {
  const ProductSOData* water = Item("BottledWater");
  const ProductSOData* chips = Item("PotatoChips");
  // The steps build on each other: each expected list is the cart after that add and all adds
  // before it. Inside this test the struct's name hides the fixture's Step method.
  struct Step {
    const ProductSOData* item;
    int count;
    std::vector<std::pair<std::string, int>> lines;
  } steps[] = {
      {water, 9, {{"BottledWater", 9}}},
      {chips, 0, {{"BottledWater", 9}}},  // zero packages are not added
      {nullptr, 3, {{"BottledWater", 9}}},
      {water, 5, {{"BottledWater", 14}}},  // a sum may pass 10
      {chips, 10, {{"BottledWater", 14}, {"PotatoChips", 10}}},
      {chips, 1, {{"BottledWater", 14}, {"PotatoChips", 10}}},  // a line of exactly 10 takes no more
  };
  // The limit looks at the line's count before the add, not at the sum: water at 9 still accepts 5
  // and becomes 14, while chips at 10 refuse one more.
  for (const auto& s : steps) {
    cart().AddItem(s.item, s.count);
    EXPECT_EQ(Lines(), s.lines) << (s.item ? s.item->name : "null") << " x" << s.count;
  }
  EXPECT_EQ(ShownCartRows(), 2);
  // 14 packages of water at $12.00 are $168, and 10 of chips at $14.40 are $144, together $312.
  EXPECT_FLOAT_EQ(cart().totalPrice, 14 * 12.0f + 10 * 14.4f);
  EXPECT_EQ(cart().txtTotal->text, "$312.00");

  const std::string rows = std::string(kStore) + "/CartPanel/CartList/Viewport/Content/";
  // Rows follow the order of the lines, so index 1 is the chips row. The path is kept for the
  // later taps on the same row.
  const std::string chipsRow = rows + cart().items[1]->node().name();
  ASSERT_TRUE(Tap(chipsRow + "/BtnPlus"));
  EXPECT_EQ(cart().datas[1].count, 10) << "plus never takes a line above 10";
  ASSERT_TRUE(Tap(rows + cart().items[0]->node().name() + "/BtnMinus"));
  EXPECT_EQ(cart().datas[0].count, 13) << "a line above 10 can still be lowered";

  // Writing to the line directly bypasses the cart's own methods, so ShowItem is needed to bring
  // the rows and the total back in step.
  cart().datas[1].count = 1;
  cart().ShowItem();
  // Lowering a line of one removes it and hides its row. What stays is 13 packages of water at
  // $12.00, so $156.00.
  ASSERT_TRUE(Tap(chipsRow + "/BtnMinus"));
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, int>>{{"BottledWater", 13}}));
  EXPECT_EQ(ShownCartRows(), 1);
  EXPECT_EQ(cart().txtTotal->text, "$156.00");

  ASSERT_TRUE(Tap(std::string(kStore) + "/CartPanel/BtnClear"));
  EXPECT_TRUE(cart().datas.empty());
  EXPECT_EQ(ShownCartRows(), 0);
  EXPECT_EQ(cart().txtTotal->text, "$0.00");
}

TEST_F(OrderingTest, BuyingPaysTheCartHandsItToTheDeliveryAndClosesTheComputer) {
  grocer::testing::EventJournal journal(*engine);
  // Both values are static and may already hold amounts from earlier tests in the same process, so
  // the checks below use the difference and the newly added text.
  const float spentBefore = UIStoreController::spendCash;
  const size_t logBefore = UIStoreController::area.size();
  // Plus raises the row's count to 2 before the add, so the cart receives two packages in one
  // line. The chips row is added with its starting count of 1.
  ASSERT_TRUE(Tap(RowPath(0) + "/BtnPlus"));
  ASSERT_TRUE(Tap(RowPath(0) + "/BtnAdd"));
  ASSERT_TRUE(Tap(RowPath(1) + "/BtnAdd"));
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, int>>{{"BottledWater", 2}, {"PotatoChips", 1}}));
  // The order costs $38.40, just within the $40 the player starts with, so $1.60 is left.
  const float total = 2 * 12.0f + 14.4f;
  EXPECT_FLOAT_EQ(cart().totalPrice, total);

  ASSERT_TRUE(Tap(std::string(kStore) + "/CartPanel/BtnBuy"));
  EXPECT_FLOAT_EQ(user().money, 40 - total);
  ASSERT_EQ(delivery().listDeliveryItems.size(), 2u);
  EXPECT_EQ(delivery().listDeliveryItems[0].item->name, "BottledWater");
  EXPECT_EQ(delivery().listDeliveryItems[0].count, 2);
  EXPECT_EQ(delivery().listDeliveryItems[1].count, 1);
  EXPECT_TRUE(delivery().hasItem);
  EXPECT_FLOAT_EQ(delivery().targetTime, Item("BottledWater")->deliveryTime);
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, total);
  EXPECT_FLOAT_EQ(UIStoreController::spendCash - spentBefore, total);
  // The three log rows match the three taps on the list, not the two cart lines. The last field is
  // the price of one package: water shows 12 beside a count of 2, not 24.
  EXPECT_EQ(
      UIStoreController::area.substr(logBefore),
      "PRODUCT | Still Water | 2 | 12\nPRODUCT | Still Water | 2 | 12\nPRODUCT | Salted Potato Chips | 1 | 14.4\n");
  EXPECT_TRUE(cart().datas.empty());
  EXPECT_FALSE(computer().IsOpen());
  EXPECT_EQ(computer().ordersPlaced, 1);
  // The visit is reported as the computer closes, with everything bought and spent.
  const auto visits = grocer::testing::EventJournal::Only(journal.New(), "shop_end");
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(grocer::testing::EventJournal::Param(visits[0], "location"), "computer");
  // The event carries the whole static log, not just this order's part, so it is compared without
  // cutting off the earlier text.
  EXPECT_EQ(grocer::testing::EventJournal::Param(visits[0], "area_item_quantity_price"), UIStoreController::area);
  // The search text has the number directly after the colon, so a value written in quotes would
  // not match.
  EXPECT_NE(visits[0].params.find(R"("cash_spend":)" + engine::NumberFormat::General(UIStoreController::spendCash)),
            std::string::npos)
      << "a number, not text: " << visits[0].params;
}

TEST_F(OrderingTest, TooLittleMoneyOffersTheSuggestionAndChangesNothing) {
  grocer::testing::EventJournal journal(*engine);
  cart().AddItem(Item("BottledWater"), 4);  // $48 against $40
  ASSERT_TRUE(Tap(std::string(kStore) + "/CartPanel/BtnBuy"));
  EXPECT_FLOAT_EQ(user().money, 40);
  // A refused order keeps the cart as it was, so the player can come back to it with more money.
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, int>>{{"BottledWater", 4}}));
  EXPECT_TRUE(delivery().listDeliveryItems.empty());
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, 0);
  EXPECT_TRUE(computer().IsOpen());
  EXPECT_EQ(computer().ordersPlaced, 0);
  EXPECT_TRUE(Visible("SuggestPanel/MoneyContent"));
  EXPECT_FALSE(Visible("SuggestPanel/EnergyContent"));
  // The position is static and names the reason for the suggestion. It has to be cleared on
  // closing, or it would still be set after the suggestion is gone.
  EXPECT_EQ(Tern_Library::NET::ConstValue::currentPosition, "out_of_money_shop");
  const auto refused = grocer::testing::EventJournal::Only(journal.New(), "shop_fail");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(grocer::testing::EventJournal::Param(refused[0], "location"), "computer");
  EXPECT_EQ(grocer::testing::EventJournal::Param(refused[0], "area_item_quantity_price"), UIStoreController::area);

  // The suggestion sits over the computer; closing it forgets where it came from.
  ASSERT_TRUE(Tap("SuggestPanel/MoneyContent/BtnClose"));
  EXPECT_FALSE(Visible("SuggestPanel"));
  EXPECT_EQ(Tern_Library::NET::ConstValue::currentPosition, "");

  // Exactly enough money buys.
  cart().ClearOnclick();
  cart().AddItem(Item("BottledWater"), 3);
  // Three packages cost exactly $36, so this checks the edge where price and money are equal and
  // nothing is left.
  user().money = 36;
  ASSERT_TRUE(Tap(std::string(kStore) + "/CartPanel/BtnBuy"));
  EXPECT_FLOAT_EQ(user().money, 0);
  EXPECT_EQ(delivery().listDeliveryItems.size(), 1u);
}

TEST_F(OrderingTest, AnEmptyCartIsNotBoughtAndClosingEmptiesTheCart) {
  ASSERT_TRUE(Tap(std::string(kStore) + "/CartPanel/BtnBuy"));
  EXPECT_EQ(LastMessage(), "_addProductToCart");
  EXPECT_TRUE(computer().IsOpen());
  // A line is added first so that closing has something to clear. The delivery check then shows
  // that the line was dropped and not ordered.
  cart().AddItem(Item("BottledWater"), 1);
  ASSERT_TRUE(Tap("Computer/MainContent/BtnClose"));
  EXPECT_FALSE(computer().IsOpen());
  EXPECT_TRUE(cart().datas.empty()) << "hiding the store tab clears the cart";
  EXPECT_TRUE(delivery().listDeliveryItems.empty());
}

TEST_F(OrderingTest, TheTutorialsOrderingStepsAdvanceAndClosingSendsThemBack) {
  // Setup has already opened the computer, but the tutorial step has to be set before an opening.
  // So it is closed here, and its button is activated again for the second opening.
  ASSERT_TRUE(Tap("Computer/MainContent/BtnClose"));
  TutorialManager::SetCurrentStep(13);
  hud().ActiveBtnComputer(true);
  ASSERT_TRUE(Tap("DefaultButtons/BtnComputer"));
  Step(30);
  EXPECT_EQ(TutorialManager::currentStep(), 14) << "the opening tells the tutorial";
  // Adding a product moves the tutorial from 14 to 15, so the closing below happens in the middle
  // of the order and falls back two steps.
  ASSERT_TRUE(Tap(RowPath(0) + "/BtnAdd"));
  EXPECT_EQ(TutorialManager::currentStep(), 15);
  ASSERT_TRUE(Tap("Computer/MainContent/BtnClose"));
  EXPECT_EQ(TutorialManager::currentStep(), 13) << "closing mid-order goes back to the computer step";
}

}  // namespace

namespace {

class ComputerShellTest : public grocer::testing::HudTest {};

TEST_F(ComputerShellTest, EveryTabSwitchedOnAsksForItsPlacementAndOpeningsScrollBackUp) {
  using Tern_Library::NET::AdsManager;
  user().storeLevel = 5;  // past the game's own gate, so requests reach the ads facade
  // The second licence lengthens the product list to ten rows, more than the viewport holds. The
  // scroll check below needs that.
  user().AddLicenses(ItemDataList::Instance()->GetLicenseByName("LicenseSnacksAndSweets"));
  auto& computer = *hud().uIStoreController;
  hud().ActiveBtnComputer(true);
  ASSERT_TRUE(Tap("DefaultButtons/BtnComputer"));
  Step(30);
  // The order matters: the opening button comes first, then the product sub-tab and the store tab
  // that the opening switches on.
  EXPECT_EQ(AdsManager::interstitialRequests(),
            (std::vector<std::string>{"BtnOpenComputer", "ComputerBtnProduct", "ComputerBtnStore"}));
  AdsManager::ClearRequests();
  ASSERT_TRUE(Tap(std::string(kStore) + "/SubTabs/TabFurniture"));
  ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabShop"));
  // Only the tabs switched on make a request. Products and Store are switched off by the same two
  // taps and add nothing.
  EXPECT_EQ(AdsManager::interstitialRequests(), (std::vector<std::string>{"ComputerBtnFurniture", "BtnShop"}));
  ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabStore"));
  ASSERT_TRUE(Tap(std::string(kStore) + "/SubTabs/TabProducts"));

  auto& list = *computer.storeView->productView->scrollRect;
  // A normalized position of 0 is the bottom and 1 the top. The assertion proves that the list
  // really moved, since otherwise the final check could pass without any reset.
  list.SetVerticalNormalizedPosition(0);
  ASSERT_LT(list.verticalNormalizedPosition(), 0.5f) << "ten products are more than the list shows";
  AdsManager::ClearRequests();
  ASSERT_TRUE(Tap("Computer/MainContent/BtnClose"));
  EXPECT_EQ(AdsManager::interstitialRequests(), std::vector<std::string>{"BtnCloseComputer"});
  hud().ActiveBtnComputer(true);
  ASSERT_TRUE(Tap("DefaultButtons/BtnComputer"));
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);
}

}  // namespace
