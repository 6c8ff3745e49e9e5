// Every kind of sale books into the same ledgers; a cashier's customer counts for the day only.
#include <gtest/gtest.h>

#include <vector>

#include "src/core/PlayerDataPref.h"
#include "src/customers/SaleBooking.h"
#include "src/customers/SalesTotals.h"
#include "tests/game/core/CoreTest.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

class SaleBookingTest : public grocer::testing::CoreTest {};

TEST_F(SaleBookingTest, EachKindCreditsWhatTheStoreKeepsAndCountsTheCustomer) {
  struct Case {
    SaleKind kind;
    float bill, earned;
    int visitCustomers;  // the checkout-visit counter: the player's own sales only
  };
  // In the cash row the bill is 12.5 but the store keeps 11.0, so a ledger that credited the bill
  // would fail. The last column is 0 for the cashier, whose sales stay out of the visit counters.
  const Case cases[] = {
      {SaleKind::Card, 12.5f, 12.5f, 1},
      {SaleKind::Cash, 12.5f, 11.0f, 1},  // too much change given
      {SaleKind::Cashier, 7.25f, 7.25f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    UserData& user = PlayerDataPref::userData();
    const float money = user.money;
    const int exp = user.storeExp, level = user.storeLevel;
    const int dayCustomers = PlayerDataPref::endDayData().totalCustomers;
    const int visitCustomers = PlayerDataPref::checkoutProperty().customer_number;
    const float visitEarned = PlayerDataPref::checkoutProperty().cash_earn;
    // Copied by value, like the figures above, because booking changes the live totals that Of
    // returns.
    const SalesTotals totals = SalesTotals::Of(*engine);
    std::vector<float> heard;
    SaleBooking::Of(*engine).booked().AddListener([&](const Sale& s) { heard.push_back(s.earned); });

    SaleBooking::Of(*engine).Book(Sale{c.kind, c.bill, c.earned});

    EXPECT_FLOAT_EQ(user.money, money + c.earned);
    // Gaining a level may lower the experience count, so either a higher count or a higher level
    // passes.
    EXPECT_TRUE(user.storeExp > exp || user.storeLevel > level);
    EXPECT_EQ(PlayerDataPref::endDayData().totalCustomers, dayCustomers + 1);
    EXPECT_EQ(PlayerDataPref::checkoutProperty().customer_number, visitCustomers + c.visitCustomers);
    // The visit's earnings follow the same rule as its customer count: for the cashier row the
    // expected addition is 0.
    EXPECT_FLOAT_EQ(PlayerDataPref::checkoutProperty().cash_earn, visitEarned + (c.visitCustomers ? c.earned : 0.0f));
    EXPECT_EQ(SalesTotals::Of(*engine).customersServed, totals.customersServed + 1);
    EXPECT_DOUBLE_EQ(SalesTotals::Of(*engine).revenue, totals.revenue + c.earned);
    EXPECT_EQ(heard, std::vector<float>{c.earned});
    // The listener holds a reference to this pass's local vector, so it must go before the vector
    // does.
    SaleBooking::Of(*engine).booked().RemoveAllListeners();
  }
}

}  // namespace
