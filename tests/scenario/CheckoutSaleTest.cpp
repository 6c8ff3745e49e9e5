// Whole sales at a checkout, played only through what a player does. The tutorial is finished,
// the two default shelves are stocked and the store is opened with the sign's HUD button.
// Customers come in from the street, shop and line up at the counter the player stands behind;
// the player taps each product on the counter (rays from the camera against "Item"), taps the
// card or the cash the customer holds out ("PayMethod"), then types the amount on the keypad or
// lays out change from the drawer, and confirms. Each test steps until a customer is at the
// counter, within a cap of frames, and checks what every sale did.
#include <gtest/gtest.h>

#include <set>

#include "engine/locale/NumberFormat.h"
#include "src/core/CommonHelper.h"
#include "src/core/ProductSOData.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/SalesTotals.h"
#include "src/hud/UIController.h"
#include "tests/support/CustomerScene.h"
#include "tests/support/EventJournal.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

class CheckoutSaleTest : public grocer::testing::CustomerSceneTest {
 protected:
  void SetUp() override {
    Load();
    // High enough that ten sales bring no level-up panel.
    PlayerDataPref::userData().storeLevel = 5;
    OpenStore();
    EnterCheckout(checkout(2));
  }

  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
  UserData& user() { return PlayerDataPref::userData(); }

  /// The bill of the products on the counter at today's tag prices, added as the till adds.
  static float BillOf(const Checkout& c) {
    float bill = 0;
    for (const auto& r : c.waitingProduct) bill = CommonHelper::RoundToNearest(bill + r->itemData->GetTagPrice(), 2);
    return bill;
  }

  /// Waits for the next customer, scans everything and taps what it holds out.
  Customer* NextCustomerHoldsOutPayment(float& bill) {
    Checkout& c = checkout(2);
    EXPECT_TRUE(WaitForCustomerAt(c)) << "no customer came to the counter";
    if (!c.activeCustomer) return nullptr;
    Step(20);  // the products settle on the counter
    bill = BillOf(c);
    EXPECT_TRUE(ScanAll(c));
    EXPECT_EQ(c.state, Checkout::STATE::GET_CASH);
    EXPECT_FLOAT_EQ(c.totalPrice, bill);
    engine::SceneNode* pay = PayObject(c);
    EXPECT_TRUE(pay && pay->activeInHierarchy());
    if (!pay) return nullptr;
    return c.activeCustomer.get();
  }

  void TapPayment() {
    Checkout& c = checkout(2);
    ASSERT_TRUE(TapWorld(Middle(*PayObject(c))));
    ASSERT_EQ(c.state, Checkout::STATE::PAY_BACK);
  }

  void TypeAndConfirm(const std::string& amount) {
    Type(amount);
    PressUi("HUD/CashOutMainUI/Credit/Confirm");
  }

  bool LastMessageIs(const std::string& key) {
    return !hud().recentMessages.empty() && hud().recentMessages.back().key == key;
  }

  /// The sale is over: the customer walks away and the counter waits for the next one.
  void ExpectSaleDone(Customer* served) {
    Checkout& c = checkout(2);
    EXPECT_EQ(served->status, Customer::STATUS::PAY_DONE);
    EXPECT_NE(c.activeCustomer.get(), served);
    EXPECT_EQ(c.state, Checkout::STATE::GET_PRODUCT);
    EXPECT_TRUE(c.productItemList.empty());
    EXPECT_TRUE(c.moneyObjects.empty());
    EXPECT_FALSE(gm().cashOutMainUI->objCredit->activeSelf());
    EXPECT_FALSE(gm().cashOutMainUI->objCash->activeSelf());
  }
};

TEST_F(CheckoutSaleTest, EveryWayOfPayingThroughTheTill) {
  enum Case { CardExact, CardWrongThenRight, CashExactChange, CashTooMuchChange, CashPaidExactly };
  std::set<Case> pending{CardExact, CardWrongThenRight, CashExactChange, CashTooMuchChange, CashPaidExactly};
  Checkout& c = checkout(2);
  for (int served = 0; served < 16 && !pending.empty(); ++served) {
    float bill = 0;
    Customer* customer = NextCustomerHoldsOutPayment(bill);
    ASSERT_TRUE(customer);
    const float before = user().money;
    const int exp = user().storeExp;
    const int dayCustomers = PlayerDataPref::endDayData().totalCustomers;
    float earned = bill;
    if (customer->payType == Customer::PAY_TYPE::CREDIT) {
      TapPayment();
      EXPECT_TRUE(gm().cashOutMainUI->objCredit->activeSelf());
      const std::string exact = engine::NumberFormat::TwoDecimals(bill);
      if (pending.erase(CardWrongThenRight)) {
        TypeAndConfirm(engine::NumberFormat::TwoDecimals(bill + 1));
        EXPECT_TRUE(LastMessageIs("_incorrectMoney"));
        EXPECT_EQ(c.state, Checkout::STATE::PAY_BACK) << "a wrong amount leaves the sale open";
        EXPECT_FLOAT_EQ(user().money, before);
        for (size_t i = 0; i < exact.size() + 1; ++i) PressUi("HUD/CashOutMainUI/Credit/KeyDelete");
        EXPECT_EQ(c.creditInputValue, "");
        EXPECT_EQ(gm().cashOutMainUI->currentCreditStr, "");
      } else {
        pending.erase(CardExact);
      }
      TypeAndConfirm(exact);
    } else {
      const bool payExactly = pending.count(CashPaidExactly) && !pending.count(CashExactChange);
      // Change the player cannot afford makes the customer pay the bill exactly.
      if (payExactly) user().money = 0;
      const float wallet = user().money;
      TapPayment();
      EXPECT_TRUE(gm().cashOutMainUI->objCash->activeSelf());
      EXPECT_GE(c.reviceCash, bill);
      EXPECT_FLOAT_EQ(c.changeCash, CommonHelper::RoundToNearest(c.reviceCash - bill, 2));
      if (c.changeCash == 0) {
        pending.erase(CashPaidExactly);
        EXPECT_FLOAT_EQ(c.reviceCash, bill);
      } else if (pending.erase(CashTooMuchChange) && !pending.count(CashExactChange)) {
        LayOutChange(c.changeCash + 1);
        earned = bill - 1;
      } else {
        pending.erase(CashExactChange);
        // Short by a cent is refused and the change stays laid out.
        LayOutChange(c.changeCash - 0.01f);
        PressUi("HUD/CashOutMainUI/Cash/Confirm");
        EXPECT_TRUE(LastMessageIs("_incorrectMoney"));
        EXPECT_EQ(c.state, Checkout::STATE::PAY_BACK);
        EXPECT_FALSE(c.moneyObjects.empty());
        PressUi("HUD/CashOutMainUI/Cash/Reset");
        EXPECT_TRUE(c.moneyObjects.empty());
        EXPECT_FLOAT_EQ(c.givingCash, 0);
        LayOutChange(c.changeCash);
        EXPECT_FLOAT_EQ(c.givingCash, c.changeCash) << "every coin is added to the cent";
      }
      PressUi("HUD/CashOutMainUI/Cash/Confirm");
      if (payExactly) {
        EXPECT_FLOAT_EQ(user().money, wallet + bill);
      }
      user().money = before + (user().money - wallet);
    }
    EXPECT_NEAR(user().money, before + earned, 1e-3) << "customer " << served;
    EXPECT_EQ(user().storeExp, exp + 100);
    EXPECT_EQ(PlayerDataPref::endDayData().totalCustomers, dayCustomers + 1);
    ExpectSaleDone(customer);
  }
  EXPECT_TRUE(pending.empty()) << pending.size() << " ways of paying never came up";
}

TEST_F(CheckoutSaleTest, TenCustomersOneAfterAnotherAddUp) {
  using grocer::testing::EventJournal;
  EventJournal journal(*engine);
  Checkout& c = checkout(2);
  const float startMoney = user().money;
  const int startExp = user().storeExp;
  const int startLevel = user().storeLevel;
  const int startUnits = UnitsEverywhere();
  const size_t startPooled = PooledUnits();
  float sold = 0;
  int unitsSold = 0;
  for (int served = 0; served < 10; ++served) {
    float bill = 0;
    Customer* customer = NextCustomerHoldsOutPayment(bill);
    ASSERT_TRUE(customer) << served;
    unitsSold += static_cast<int>(c.productItemList.size());
    TapPayment();
    if (customer->payType == Customer::PAY_TYPE::CREDIT) {
      TypeAndConfirm(engine::NumberFormat::TwoDecimals(bill));
    } else {
      LayOutChange(c.changeCash);
      PressUi("HUD/CashOutMainUI/Cash/Confirm");
    }
    sold += bill;
    ExpectSaleDone(customer);
    // No unit is lost or made on the way: each is on a shelf, carried, on a counter or pooled.
    EXPECT_EQ(UnitsEverywhere() + static_cast<int>(PooledUnits() - startPooled), startUnits) << served;
  }
  EXPECT_NEAR(user().money, startMoney + sold, 1e-3);
  EXPECT_EQ(user().storeLevel, startLevel);
  EXPECT_EQ(user().storeExp, startExp + 1000);
  EXPECT_EQ(PlayerDataPref::endDayData().totalCustomers, 10);
  EXPECT_NEAR(PlayerDataPref::endDayData().totalRev, sold, 1e-3);
  EXPECT_EQ(PlayerDataPref::checkoutProperty().customer_number, 10);
  EXPECT_NEAR(PlayerDataPref::checkoutProperty().cash_earn, sold, 1e-3);
  const SalesTotals& totals = SalesTotals::Of(*engine);
  EXPECT_EQ(totals.customersServed, 10);
  EXPECT_NEAR(totals.revenue, sold, 1e-3);
  EXPECT_EQ(static_cast<int>(PooledUnits() - startPooled), unitsSold) << "every sold unit is back in its pool";

  // Leaving the counter with nothing scanned ends the visit and hands the player back.
  ASSERT_TRUE(hud().leaveCheckoutShown);
  PressUi("HUD/BtnLeave");
  EXPECT_EQ(c.state, Checkout::STATE::NONE);
  for (const auto& r : c.waitingProduct) EXPECT_FALSE(r->col->enabled()) << "unlit and not clickable";
  Step(30);
  EXPECT_EQ(player().state, Character::Player::STATE::IDLE);
  EXPECT_EQ(PlayerDataPref::checkoutProperty().customer_number, 0) << "the visit was reported and closed";
  const auto visits = EventJournal::Only(journal.New(), "checkout_end");
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(EventJournal::Param(visits[0], "customer_number"), "10");
  EXPECT_NEAR(std::stod(EventJournal::Param(visits[0], "cash_earned")), sold, 1e-2);
  EXPECT_GT(std::stod(EventJournal::Param(visits[0], "checkout_time")), 10) << "ten sales take a while";
}

}  // namespace
