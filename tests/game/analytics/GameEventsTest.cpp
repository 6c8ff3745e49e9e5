// The game's analytics events as the journal keeps them, each after the action that causes it:
// a level-up, a day's end, sales and the funnel's served customers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "sdk/analytics/AnalyticsService.h"
#include "src/analytics/GameTracking.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/SaleBooking.h"
#include "tests/support/EventJournal.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using grocer::testing::EventJournal;

namespace {

// Runs the game's scene on a temporary folder and compares the analytics events it logs with the
// action just performed. A test changes the saved player data, triggers one game action and then
// takes the new events from the journal. Taking them moves the journal on, so a later call returns
// only what came after. The player data is reached through static accessors, so the tests set the
// counters they depend on themselves.
class GameEventsTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    StartOn(dir_.path());
    // 30 steps are half a second, well past the 0.1 s answer, so the check is over before the
    // journal is created.
    Step(30);  // the service platform answers its start-up check after 0.1 s
    journal_.emplace(*engine);
  }
  /// The events logged since the last call, in order.
  std::vector<sdk::JournalEvent> NewEvents() { return journal_->New(); }

 private:
  grocer::testing::TempDir dir_;
  // Optional because the journal needs the engine in its constructor and can only be built during
  // SetUp.
  std::optional<grocer::testing::EventJournal> journal_;
};

TEST_F(GameEventsTest, ALevelUpEndsTheOldLevelWithItsCountersAndStartsTheNew) {
  UserData& user = PlayerDataPref::userData();
  PlayerDataPref::levelProperty().customer_number = 3;
  user.storeLevel = 1;
  // Leaves the store exactly one sale short of level 2, so the single AddStoreExp below tips it
  // over.
  user.storeExp = UserData::ExpToLeave(1) - UserData::kExpPerSale;
  user.AddStoreExp();
  ASSERT_EQ(user.storeLevel, 2);
  const auto events = NewEvents();
  ASSERT_EQ(EventJournal::Names(events), (std::vector<std::string>{"level_end", "level_start"}));
  EXPECT_EQ(EventJournal::Param(events[0], "level_id"), "1");
  // The old level reports the three customers although the counter is back at 0 afterwards, so the
  // event has to be filled before the reset.
  EXPECT_EQ(EventJournal::Param(events[0], "customer_number"), "3");
  EXPECT_EQ(EventJournal::Param(events[1], "level_id"), "2");
  // The user property is already updated when level_start is logged, so the new level's first
  // event carries the new best level.
  EXPECT_EQ(EventJournal::Property(events[1], "best_level"), "2");
  EXPECT_EQ(PlayerDataPref::levelProperty().customer_number, 0);
}

TEST_F(GameEventsTest, ADayEndReportsTheClosedDayAndTheNewDayStartsWithItsOwnNumber) {
  // Read before the day is closed, because the expected ids, day and day + 1, are both counted
  // from it.
  const int day = PlayerDataPref::endDayData().passDay;
  // 12.5 has an exact binary form, so its text in the event can be compared literally.
  PlayerDataPref::timeProperty().cash_earn = 12.5f;
  gm().OnEndDay();
  const auto events = NewEvents();
  ASSERT_EQ(EventJournal::Names(events), (std::vector<std::string>{"day_end", "day_start"}));
  EXPECT_EQ(EventJournal::Param(events[0], "day_id"), std::to_string(day));
  EXPECT_EQ(EventJournal::Param(events[0], "cash_earn"), "12.5");
  EXPECT_EQ(EventJournal::Param(events[1], "day_id"), std::to_string(day + 1));
  EXPECT_EQ(EventJournal::Property(events[1], "day_number"), std::to_string(day + 1));
  EXPECT_FLOAT_EQ(PlayerDataPref::timeProperty().cash_earn, 0);
}

TEST_F(GameEventsTest, TheFunnelReportsEachServedCustomerOnceAndNotTheCashiers) {
  using GamePlay::Sale;
  using GamePlay::SaleKind;
  auto& booking = GamePlay::SaleBooking::Of(*engine);
  // The stored number is the point the funnel waits for next. Starting at the first customer skips
  // the steps before it.
  PlayerDataPref::SetDropTracking(GameTracking::kDropCustomer1);
  booking.Book(Sale{SaleKind::Cashier, 5, 5});
  EXPECT_TRUE(EventJournal::Only(NewEvents(), "drop_tracking").empty()) << "a hired cashier's sale is not the player's";
  const char* expected[] = {"customer1", "customer2", "customer3", "customer4", "customer5"};
  // Each booking must advance the funnel by exactly one point. The first name expected is still
  // customer1, so the cashier's sale above did not move it on either.
  for (const char* name : expected) {
    booking.Book(Sale{SaleKind::Card, 5, 5});
    const auto events = EventJournal::Only(NewEvents(), "drop_tracking");
    ASSERT_EQ(events.size(), 1u) << name;
    EXPECT_EQ(EventJournal::Param(events[0], "value"), name);
    EXPECT_EQ(EventJournal::Property(events[0], "connection"), "Online");
  }
  // A sixth sale by the player, this time in cash: the funnel has no point left for it.
  booking.Book(Sale{SaleKind::Cash, 5, 5});
  EXPECT_TRUE(EventJournal::Only(NewEvents(), "drop_tracking").empty()) << "the funnel ends after the fifth customer";
  // One past the last point marks the funnel as finished.
  EXPECT_EQ(PlayerDataPref::DropTracking(), GameTracking::kDropCustomer5 + 1);
  // A point already passed is never sent again.
  GameTracking::ReachDropPoint(GameTracking::kDropSetPrice);
  // The list is not filtered by name here, so an event of any kind would fail the test.
  EXPECT_TRUE(NewEvents().empty());
}

}  // namespace
