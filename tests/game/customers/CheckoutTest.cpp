// The checkout counter in the real scene: its line, the cash customers hand over, card amounts,
// scanning prices, change, refusals, the lit counter and the hired cashier's automatic sale.
// Customers are brought straight to the counter with a known basket; the player's part goes
// through taps and HUD buttons.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/locale/NumberFormat.h"
#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/core/ProductSOData.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/SalesTotals.h"
#include "src/customers/UIItemCheckOut.h"
#include "src/floor/HighlightControl.h"
#include "src/hud/UIController.h"
#include "tests/support/CustomerScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

// Drives whole sales at the counter and checks state, money and on-screen text after the steps. A
// test opens the store and puts the player behind a counter, then Arrive brings a customer with a
// known basket and waits for its products. ServeUntilPaying builds on Arrive, scans and taps the
// payment, and stops with the sale still open, so the test can try wrong and right amounts itself.
// The store, the player's data and the HUD are shared through singletons, so money has to be read
// after earlier customers were served.
class CheckoutTest : public grocer::testing::CustomerSceneTest {
 protected:
  void SetUp() override {
    Load();
    PlayerDataPref::userData().storeLevel = 5;
  }
  UserData& user() { return PlayerDataPref::userData(); }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
  MainUI::CashOutMainUI& panel() { return *gm().cashOutMainUI; }

  /// A customer with `basket` at `c`, stepped until its products lie on the counter.
  Customer* Arrive(Checkout& c, const std::vector<std::pair<const char*, int>>& basket) {
    Customer* customer = CustomerAtCounter(c, basket);
    // All three have to hold together: the counter is ready, the customer has reached PAY and at
    // least one product lies there. The limit of 600 steps is ten seconds at 60 steps a second.
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(StepUntil(
        [&] { return c.isReadyCheckout && customer->status == Customer::STATUS::PAY && !c.waitingProduct.empty(); },
        600));
    Step(20);
    return customer;
  }

  /// Serves customers with `basket` at `c` (the player behind it) until one holds out the way
  /// of paying asked for; the others pay exactly. Returns it, scanned and tapped.
  Customer* ServeUntilPaying(Checkout& c, Customer::PAY_TYPE wanted,
                             const std::vector<std::pair<const char*, int>>& basket) {
    // Twelve customers are the limit. If none pays the wanted way, the test gets a failure and a
    // null pointer, which is why callers wrap this in ASSERT_TRUE.
    for (int i = 0; i < 12; ++i) {
      Customer* customer = Arrive(c, basket);
      EXPECT_TRUE(ScanAll(c));

      // The thing to tap is asked for after scanning, when the customer holds it out. The way of
      // paying is read after the tap, and a match returns before Confirm, leaving the sale in
      // PAY_BACK.
      EXPECT_TRUE(TapWorld(Middle(*PayObject(c))));
      if (customer->payType == wanted) return customer;
      if (customer->payType == Customer::PAY_TYPE::CREDIT) {
        // A customer paying another way still has to be finished, or the next one would not get to
        // the counter. The exact bill is typed with two decimals, or the exact change laid out, so
        // that Confirm is accepted.
        Type(engine::NumberFormat::TwoDecimals(c.totalPrice));
        PressUi("HUD/CashOutMainUI/Credit/Confirm");
      } else {
        LayOutChange(c.changeCash);
        PressUi("HUD/CashOutMainUI/Cash/Confirm");
      }
    }
    ADD_FAILURE() << "no customer paid that way";
    return nullptr;
  }
};

TEST_F(CheckoutTest, LinePlacesAndTheSixPerLineRule) {
  Checkout& c1 = checkout(1);
  Checkout& c2 = checkout(2);
  auto* pool = PoolingController::Instance();
  auto* parent = &CustomerController::instance->node();
  std::vector<Customer*> line;
  for (int i = 0; i < 7; ++i) line.push_back(pool->SpawnCustomer(parent, false));

  for (int i = 0; i < 5; ++i) c1.AddCustomer(line[static_cast<size_t>(i)]);
  // Adding someone already in line must change nothing: the length stays five and the first
  // customer stays active.
  c1.AddCustomer(line[0]);
  EXPECT_EQ(c1.LineLength(), 5) << "no customer twice";
  EXPECT_EQ(c1.activeCustomer.get(), line[0]);
  EXPECT_TRUE(c1.IsBuyingCustomer(line[0]));
  EXPECT_FALSE(c1.IsBuyingCustomer(line[1]));
  const engine::SceneNode& wait = *c1.waitingPoint;
  for (int i = 0; i < 5; ++i) {
    // Places run from the waiting point along its forward direction, 0.7 apart: the first customer
    // stands on the point itself and the fifth 2.8 units from it.
    const engine::Vec3 expected = wait.position() + wait.forward() * (0.7f * static_cast<float>(i));
    EXPECT_NEAR(glm::distance(c1.GetCustomerPosition(line[static_cast<size_t>(i)]), expected), 0, 1e-4) << i;
  }
  // The zero vector stands for "has no place here", so a caller must not take it as somewhere to
  // walk.
  EXPECT_EQ(c1.GetCustomerPosition(line[6]), engine::Vec3(0)) << "not in line";

  // A line of five still takes a sixth; a line of six takes no seventh.
  Customer& chooser = *line[6];
  // The chooser belongs to no line and stands on counter 1's waiting point, so distance favours
  // counter 1. Turning to counter 2 can then come only from the length of the line.
  chooser.node().SetPosition(c1.waitingPoint->position());
  EXPECT_EQ(chooser.FindNearestCheckoutTable(), &c1);
  c1.AddCustomer(line[5]);
  EXPECT_EQ(chooser.FindNearestCheckoutTable(), &c2);
  // The same six customers fill the second line although they still stand in the first:
  // AddCustomer looks for duplicates in its own line, not at other counters.
  for (int i = 0; i < 6; ++i) c2.AddCustomer(line[static_cast<size_t>(i)]);
  EXPECT_EQ(chooser.FindNearestCheckoutTable(), nullptr) << "every line full";

  // The head leaves: the next one is served and everyone moves up.
  c1.RemoveCustomer(line[0]);
  // After the removal the next customer is asked for. line[1] then becomes active and its place
  // shifts from 0.7 units out to the waiting point itself.
  c1.GetNextCustomer();
  EXPECT_EQ(c1.activeCustomer.get(), line[1]);
  EXPECT_NEAR(glm::distance(c1.GetCustomerPosition(line[1]), wait.position()), 0, 1e-4);
}

TEST_F(CheckoutTest, CashHandedOverFollowsTheBanknoteRule) {
  // What a customer may hand over for a bill, besides the bill itself (11 times in 100).
  const std::map<float, std::set<float>> table = {{7.30f, {10, 20, 50}},
                                                  {73, {100}},
                                                  {12.5f, {20, 50}},
                                                  {55, {55, 60, 70, 100}},
                                                  {0.99f, {1, 5, 10, 20, 50}},
                                                  {50, {50}},
                                                  {120, {120, 150}},
                                                  {0, {0}},
                                                  {-3, {0}}};
  for (const auto& [bill, allowed] : table) {
    // Seeding anew for each bill keeps a row's draws the same whatever rows run before it.
    engine->random().Seed(17);
    int exact = 0;
    std::set<float> seen, expected = allowed;
    // The exact amount is a possible payment for a positive bill. Zero and negative bills add
    // nothing, so 0 is the one result expected for them.
    if (bill > 0) expected.insert(bill);
    for (int i = 0; i < 600; ++i) {
      const float cash = Checkout::GetReceiveCash(bill);
      if (cash == bill) ++exact;
      seen.insert(cash);
      EXPECT_TRUE(expected.count(cash)) << "bill " << bill << " paid with " << cash;
    }
    // The share of exact payments can be counted only where the note rule does not give the bill
    // itself. For 7.30 about 600 × 0.11 = 66 exact payments are due, inside 40 to 100; a bill of
    // 50 is left out because a 50 note is also exact.
    if (bill > 0 && !allowed.count(bill)) {
      EXPECT_GT(exact, 40) << bill;
      EXPECT_LT(exact, 100) << bill << ": about 11 in 100";
    }
    // Comparing whole sets also catches an amount that is allowed but does not turn up in 600
    // draws, which the check inside the loop cannot see.
    EXPECT_EQ(seen, expected) << "every way of paying " << bill << " turns up";
  }
  // The same seed pays the same way.
  engine->random().Seed(5);
  // Two draws are kept, so the replay also proves that the first call uses up the same random
  // numbers both times.
  const float a = Checkout::GetReceiveCash(7.3f), b = Checkout::GetReceiveCash(7.3f);
  engine->random().Seed(5);
  EXPECT_EQ(Checkout::GetReceiveCash(7.3f), a);
  EXPECT_EQ(Checkout::GetReceiveCash(7.3f), b);
}

TEST_F(CheckoutTest, KeypadTextAndTheCardTolerance) {
  // A malformed text counts as 0 as a whole, not as the number it starts with: "1.2.3" is not 1.2
  // and "1e3" is neither 1 nor 1000. A missing digit before or after the point is accepted.
  const std::pair<const char*, float> parsed[] = {{"12.5", 12.5f}, {"12.50", 12.5f}, {".5", 0.5f}, {"7.", 7},
                                                  {"0012", 12},    {"", 0},          {".", 0},     {"1.2.3", 0},
                                                  {"abc", 0},      {"1e3", 0},       {"-4", 0},    {"12,5", 0}};
  for (const auto& [text, value] : parsed) EXPECT_EQ(Checkout::ParseAmount(text), value) << text;
  EXPECT_TRUE(Checkout::Approximately(Checkout::ParseAmount("12.5"), 12.50f));
  // One cent of difference has to lie outside the tolerance, or a card amount of 12.49 would
  // settle a bill of 12.50.
  EXPECT_FALSE(Checkout::Approximately(Checkout::ParseAmount("12.49"), 12.50f));
  EXPECT_TRUE(Checkout::Approximately(0.1f + 0.2f, 0.3f));

  // Through the till: two bottles of oil at 6.25 make a bill of 12.50.
  Product("OliveOil")->SetTagPrice(6.25f);
  Checkout& c = checkout(2);
  OpenStore();
  EnterCheckout(c);
  ASSERT_TRUE(ServeUntilPaying(c, Customer::PAY_TYPE::CREDIT, {{"OliveOil", 2}}));
  ASSERT_FLOAT_EQ(c.totalPrice, 12.5f);
  // Read here and not earlier, because customers served on the way to a card payer have already
  // paid into it.
  const float money = user().money;
  // One amount is a cent short and the other parses to 0. Both must be refused with a red message,
  // leave the money alone and keep the sale open for another try.
  for (const char* wrong : {"12.49", "."}) {
    Type(wrong);
    PressUi("HUD/CashOutMainUI/Credit/Confirm");
    EXPECT_EQ(hud().recentMessages.back().key, "_incorrectMoney") << wrong;
    EXPECT_EQ(hud().recentMessages.back().colour, engine::Colour(1, 0, 0, 1));
    EXPECT_EQ(c.state, Checkout::STATE::PAY_BACK) << wrong;
    EXPECT_FLOAT_EQ(user().money, money);
    while (!panel().currentCreditStr.empty()) PressUi("HUD/CashOutMainUI/Credit/KeyDelete");
  }
  PressUi("HUD/CashOutMainUI/Credit/KeyDelete");
  EXPECT_EQ(c.creditInputValue, "") << "deleting on an empty amount leaves it empty";
  // At most seven characters reach the till.
  Type("12345678");
  // The amount is held in three places, the panel's string, the till's input and the label, and
  // the eighth key must be dropped from each.
  EXPECT_EQ(panel().currentCreditStr, "1234567");
  EXPECT_EQ(c.creditInputValue, "1234567");
  EXPECT_EQ(panel().txtTotalCredit->text, "1234567");
  while (!panel().currentCreditStr.empty()) PressUi("HUD/CashOutMainUI/Credit/KeyDelete");
  // "12.5" and 12.50 are the same amount, so the missing zero is no reason to refuse. The sale
  // adds the bill and returns the till to GET_PRODUCT.
  Type("12.5");
  PressUi("HUD/CashOutMainUI/Credit/Confirm");
  EXPECT_FLOAT_EQ(user().money, money + 12.5f);
  EXPECT_EQ(c.state, Checkout::STATE::GET_PRODUCT);
}

TEST_F(CheckoutTest, ScanningChargesTheTagPriceOfTheMomentOfTheScan) {
  const ProductSOData* oil = Product("OliveOil");
  oil->SetTagPrice(6.25f);
  Checkout& c = checkout(2);
  OpenStore();
  EnterCheckout(c);
  Arrive(c, {{"OliveOil", 2}});
  ASSERT_EQ(c.waitingProduct.size(), 2u);
  // The price changes while the bottles already lie on the counter, so a price stored on arrival
  // would show up as 6.25 in the total.
  oil->SetTagPrice(7.1f);
  ASSERT_TRUE(TapProduct(*c.waitingProduct.front()));
  EXPECT_FLOAT_EQ(c.totalPrice, 7.1f);
  EXPECT_EQ(c.paymentScreen->billTotal->text, "$7.10");
  EXPECT_FALSE(hud().leaveCheckoutShown) << "no leaving once the sale has begun";
  oil->SetTagPrice(8.05f);
  // A scanned product leaves waitingProduct, so front() is now the second bottle. It adds 8.05 to
  // the 7.10 already charged, and as the last one it moves the till to GET_CASH.
  ASSERT_TRUE(TapProduct(*c.waitingProduct.front()));
  EXPECT_FLOAT_EQ(c.totalPrice, 15.15f);
  EXPECT_EQ(c.state, Checkout::STATE::GET_CASH);
}

TEST_F(CheckoutTest, ChangeIsRoundedAfterEveryCoinAndShowsWhetherItCovers) {
  Checkout& c = checkout(2);
  OpenStore();
  EnterCheckout(c);
  user().money = 500;
  ASSERT_TRUE(ServeUntilPaying(c, Customer::PAY_TYPE::CASH, {{"CannedBeans", 3}}));
  // The red text below needs change above 0.30; with less, the two amounts would already cover it.
  ASSERT_GT(c.changeCash, 0.3f) << "a bill of 4.50 is not paid with 4.80 or less";
  grocer::testing::LogCapture log;
  // The amount and the coins are counted separately. Both calls add to givingCash, 0.1 + 0.2 =
  // 0.30, but a coin is laid out only for 0.1, as 0.2 has no template.
  panel().CashOutClick(0.1f);
  panel().CashOutClick(0.2f);
  EXPECT_TRUE(log.Contains("no money template of value 0.2"));
  EXPECT_EQ(c.givingCash, 0.3f);
  EXPECT_EQ(c.paymentScreen->cashGiving->text, "<color=#FF0000>$0.30</color>") << "not enough yet";
  EXPECT_EQ(c.moneyObjects.size(), 1u) << "there is no 20-cent coin to lay out";
  PressUi("HUD/CashOutMainUI/Cash/Reset");
  for (int i = 0; i < 37; ++i) PressUi("HUD/CashOutMainUI/Cash/Coin_1c");
  // Compared exactly on purpose: 37 float additions of 0.01 could drift from 0.37 unless the sum
  // is rounded after each coin.
  EXPECT_EQ(c.givingCash, 0.37f) << "37 cents, to the cent";
  PressUi("HUD/CashOutMainUI/Cash/Reset");
  LayOutChange(c.changeCash);
  EXPECT_EQ(c.givingCash, c.changeCash);
  EXPECT_EQ(c.paymentScreen->cashGiving->text,
            "<color=#00FF07>" + CommonHelper::ConvertMoney(c.changeCash) + "</color>");

  // Change the player's money cannot cover is refused: no sale takes the money below zero.
  user().money = c.givingCash - 0.01f;
  PressUi("HUD/CashOutMainUI/Cash/Confirm");
  EXPECT_EQ(hud().recentMessages.back().key, "_incorrectMoney");
  EXPECT_EQ(c.state, Checkout::STATE::PAY_BACK);
  EXPECT_FLOAT_EQ(user().money, c.givingCash - 0.01f);
  // Money equal to the change is enough, so the limit is inclusive. The coins from the refused
  // attempt are still laid out and Confirm can be pressed again.
  user().money = c.givingCash;
  // Taken before Confirm, which ends the sale. The money equals the change, so afterwards change +
  // received − change leaves just the cash received.
  const float received = c.reviceCash;
  PressUi("HUD/CashOutMainUI/Cash/Confirm");
  EXPECT_EQ(c.state, Checkout::STATE::GET_PRODUCT);
  EXPECT_NEAR(user().money, received, 1e-4) << "the cash taken, less the change handed back";
}

TEST_F(CheckoutTest, AReceiptLineCountsUnitsAtThePackagePrice) {
  // The line is built without its prefab, so its four labels have to be wired before Init writes
  // to them.
  auto* line = NewNode("Line")->AddComponent<UIItemCheckOut>();
  engine::Label* texts[4];
  for (int i = 0; i < 4; ++i) texts[i] = NewNode("Text", &line->node())->AddComponent<engine::Label>();
  line->textName = texts[0];
  line->textUnit = texts[1];
  line->textPrice = texts[2];
  line->textTotal = texts[3];
  const ProductSOData* cola = Product("ColaCan");
  line->Init(cola);
  EXPECT_EQ(texts[0]->text, cola->itemName);
  EXPECT_EQ(texts[1]->text, "1");
  EXPECT_EQ(texts[2]->text, "$13.2");
  EXPECT_EQ(texts[3]->text, "$13.2");
  // Add takes how many units to add, not the new count: 1 + 2 = 3 units, and 3 × 13.2 = 39.6.
  line->Add(2);
  EXPECT_EQ(texts[1]->text, "3");
  EXPECT_EQ(texts[3]->text, "$39.6");
}

TEST_F(CheckoutTest, TapsOnNothingOrOnAStrayItemAndButtonsWithoutACustomerDoNothing) {
  Checkout& c = checkout(2);
  OpenStore();
  EnterCheckout(c);
  const float money = user().money;
  // Nobody at the counter: the till's buttons change nothing.
  panel().OnCreditNumber("5");
  // The handlers are called directly, so they run whether or not their buttons are on screen, and
  // have to cope with no active customer themselves.
  panel().CreditOk();
  panel().CashOutClick(5);
  panel().CashOk();
  panel().CashReset();
  gm().OnCashBackOK();
  gm().OnCashBackReset();
  EXPECT_FLOAT_EQ(user().money, money);
  EXPECT_EQ(PlayerDataPref::endDayData().totalCustomers, 0);
  EXPECT_TRUE(c.moneyObjects.empty());
  EXPECT_EQ(c.state, Checkout::STATE::GET_PRODUCT);

  Arrive(c, {{"Spaghetti", 2}});
  ASSERT_EQ(c.waitingProduct.size(), 2u);
  // A unit lying on the counter that no customer put there.
  auto* stray = PoolingController::Instance()->SpawnProduct(c.itemPos.get(), Product("Spaghetti"));
  stray->node().SetLocalPosition({1.6f, 0, -1.5f});
  // With its collider on, the tap can hit the stray. The tap reports true because it landed; the
  // unchanged count and total show that nothing was sold.
  stray->col->SetEnabled(true);
  EXPECT_TRUE(TapProduct(*stray));
  EXPECT_EQ(c.waitingProduct.size(), 2u);
  EXPECT_FLOAT_EQ(c.totalPrice, 0);
  EXPECT_TRUE(TapWorld(c.waitingPoint->position() + engine::Vec3(0, 1.6f, 0))) << "the customer's head";
  EXPECT_FLOAT_EQ(c.totalPrice, 0);
  EXPECT_EQ(c.state, Checkout::STATE::GET_PRODUCT);
}

TEST_F(CheckoutTest, EnteringLightsTheProductsAlreadyOnTheCounterAndLeavingUnlightsThem) {
  Checkout& c = checkout(1);
  Arrive(c, {{"TomatoSoup", 2}});
  // NONE means the player is not at this counter; customers lay down their products all the same.
  ASSERT_EQ(c.state, Checkout::STATE::NONE);
  ASSERT_EQ(c.waitingProduct.size(), 2u);
  // The collider and the highlight must switch together, so that a product can be tapped exactly
  // while it is lit.
  auto lit = [&](bool on) {
    for (const auto& r : c.waitingProduct) {
      EXPECT_EQ(r->col->enabled(), on);
      EXPECT_EQ(r->highlightControl->isShow, on);
    }
  };
  lit(false);
  Step(120);
  EXPECT_EQ(c.waitingProduct.size(), 2u) << "the customer waits for the player";
  EnterCheckout(c);
  lit(true);
  EXPECT_EQ(c.waitingProduct.front()->highlightControl->colour, engine::Colour(0, 1, 0, 1));
  EXPECT_TRUE(hud().leaveCheckoutShown);
  PressUi("HUD/BtnLeave");
  lit(false);
  EXPECT_EQ(c.state, Checkout::STATE::NONE);
}

TEST_F(CheckoutTest, AHiredCashierSellsOnTimersForTheFullBill) {
  Checkout& c = checkout(1);
  // What the cashier does when hired and at the counter.
  c.state = Checkout::STATE::AUTO;
  const float money = user().money;
  const int exp = user().storeExp;
  const int levelCustomers = PlayerDataPref::levelProperty().customer_number;
  Customer* customer = CustomerAtCounter(c, {{"Spaghetti", 3}});
  ASSERT_TRUE(StepUntil([&] { return c.autoSaleRunning(); }, 600)) << "starts as soon as the products are down";
  const float bill = 3 * Product("Spaghetti")->GetTagPrice();
  // A second start during a running sale has to be ignored. Otherwise the bill, the 100 experience
  // points or the customer count below could be booked twice.
  c.StartAuto();
  StepUntil([&] { return !c.autoSaleRunning(); }, 60 * 20);
  // 1.8 s, 0.65 s per product, 2 s held out and 2 s more.
  EXPECT_EQ(customer->status, Customer::STATUS::PAY_DONE);
  EXPECT_NEAR(user().money, money + bill, 1e-4);
  EXPECT_EQ(user().storeExp, exp + 100);
  EXPECT_EQ(PlayerDataPref::endDayData().totalCustomers, 1);
  // A cashier's sale counts in the day's figures and the sales totals but not in the level's
  // customer number.
  EXPECT_EQ(PlayerDataPref::levelProperty().customer_number, levelCustomers) << "not a player's customer";
  EXPECT_FALSE(c.isReadyCheckout);
  EXPECT_EQ(SalesTotals::Of(*engine).customersServed, 1);
  EXPECT_TRUE(c.productItemList.empty());
  EXPECT_TRUE(c.waitingProduct.empty());
}

TEST_F(CheckoutTest, AnAutomaticSaleTakesItsTime) {
  Checkout& c = checkout(1);
  c.state = Checkout::STATE::AUTO;
  CustomerAtCounter(c, {{"Spaghetti", 2}});
  ASSERT_TRUE(StepUntil([&] { return c.autoSaleRunning(); }, 600));
  const double started = engine->time().time();
  ASSERT_TRUE(StepUntil([&] { return !c.autoSaleRunning(); }, 60 * 20));
  // For two products that is 1.8 + 1.3 + 2 + 2 = 7.1 seconds; the tolerance of 0.05 is three
  // steps.
  EXPECT_NEAR(engine->time().time() - started, 1.8 + 2 * 0.65 + 2 + 2, 0.05);
}

TEST_F(CheckoutTest, LeavingWithinHalfASecondOfEnteringLeavesNoLeaveButtonBehind) {
  Checkout& c = checkout(2);
  // The counter is handed to the player and its button switched on directly, in place of walking
  // up to it.
  player().checkoutTable = &c;
  hud().ActiveBtnCheckout(true);
  ASSERT_TRUE(ui().Press("HUD/DefaultButtons/BtnCheckout"));
  // Five steps are less than a tenth of a second, so Leave is pressed while the walk is still
  // under way. Its end must not bring the checkout back.
  Step(5);
  ASSERT_TRUE(hud().leaveCheckoutShown);
  ASSERT_TRUE(ui().Press("HUD/BtnLeave"));
  Step(60);  // past the half second the walk behind the counter takes
  EXPECT_EQ(player().state, Game::Scripts::GamePlay::Character::Player::STATE::IDLE);
  EXPECT_FALSE(hud().leaveCheckoutShown) << "the button would hide the others with nothing to leave";
  EXPECT_EQ(c.state, Checkout::STATE::NONE);
}

}  // namespace

// The jam a three-day run once ended in: the head of the line still on its way, blocked behind
// the second customer already standing at its place by the counter. Nobody stepped aside, so
// the day never ended. The one standing nearer now takes the head and the line goes on.
TEST_F(CheckoutTest, ACustomerStuckBehindTheLineLetsTheNearerOneAhead) {
  Checkout& c = checkout(2);
  const engine::Vec3 late(-4.72f, 0, 6.02f);
  std::vector<Customer*> line;
  for (int i = 0; i < Checkout::kMaxLine; ++i) {
    Customer* customer = CustomerAtCounter(c, {{"OliveOil", 1}});
    // The head comes from behind the second place; the rest already stand at theirs.
    const engine::Vec3 at = i == 0 ? late : c.GetCustomerPosition(customer);
    customer->node().SetPosition(at);
    // The agent is moved along with the node, so that both agree on where the customer starts.
    customer->agent->Warp(at);
    line.push_back(customer);
  }
  ASSERT_TRUE(WaitForCustomerAt(c, 60 * 30)) << "the line is jammed";
  EXPECT_EQ(c.activeCustomer.get(), line[1]);
  EXPECT_EQ(c.LineLength(), Checkout::kMaxLine) << "nobody left the line";
  std::set<Customer*> inLine;
  // The set together with the length shows that the swap neither lost a customer nor listed one
  // twice.
  for (const auto& r : c.customerList) inLine.insert(r.get());
  EXPECT_EQ(inLine, std::set<Customer*>(line.begin(), line.end()));
}
