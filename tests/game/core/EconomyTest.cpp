// The player's economy: charges and gains, the experience table and one level per gain, the
// counters they keep in step, the tuning record and the clean-store price.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src/core/CalculatePriceMaster.h"
#include "src/core/CustomConfig.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/UserData.h"
#include "tests/game/core/CoreTest.h"

using namespace Game::Scripts;

namespace {

// Exercises the player's money, energy, experience and levels, together with the tuning record
// that sets their starting values. Charges and gains go through UserData, which updates the level
// and time counters in PlayerDataPref and then has its listeners checked for calls. Most tests use
// the shared player returned by user(), so effects carry over from step to step within a test and
// the order of the calls matters. The last tests cover tuning documents with missing or bad fields
// and the energy price of clearing the store.
class EconomyTest : public grocer::testing::CoreTest {
 protected:
  UserData& user() { return PlayerDataPref::userData(); }
};

TEST_F(EconomyTest, NewPlayerStartsFromTheTuningRecord) {
  const UserData& u = user();
  EXPECT_EQ(u.storeLevel, 1);
  EXPECT_EQ(u.storeExp, 0);
  EXPECT_FLOAT_EQ(u.money, 40);
  EXPECT_EQ(u.energy, 100);
  EXPECT_EQ(u.day, 1);
  EXPECT_EQ(u.USER_TYPE, "free");
  // The lists hold pointers, so this checks for the very entries of the loaded catalogue, not
  // equal copies.
  EXPECT_EQ(u.storeLicense, std::vector<const LicenseSOData*>{catalogue().listLicense[0]});
  EXPECT_EQ(u.storeSection, std::vector<const SectionSOData*>{catalogue().listSection[0]});
  EXPECT_FALSE(prefs().HasKey("userData"));  // not written until the next save
}

TEST_F(EconomyTest, ExperienceTable) {
  // The need at level L is 250 * L * (L + 1), so level 20 takes 250 * 20 * 21 = 105000.
  const std::vector<std::pair<int, int>> table = {{1, 500}, {2, 1500}, {3, 3000}, {4, 5000}, {5, 7500}, {20, 105000}};
  for (auto [level, need] : table) EXPECT_EQ(UserData::ExpToLeave(level), need) << level;
  EXPECT_EQ(UserData::ExpToLeave(1'000'000), INT32_MAX);  // saturates instead of wrapping
  user().storeLevel = 3;
  EXPECT_EQ(user().GetExpMAX(), 3000);
}

TEST_F(EconomyTest, AtMostOneLevelPerGain) {
  struct Case {
    int level, exp, gain, level2, exp2;
  };
  const std::vector<Case> cases = {
      {1, 400, 100, 2, 0},                              // 500 >= 500
      {1, 450, 100, 2, 50},                             // surplus stays
      {1, 0, 2000, 2, 1500},                            // not level 3 ...
      {2, 1500, 100, 3, 100},                           // ... until the next gain
      {1, 300, 100, 1, 400},  {1, 100, -200, 1, -100},  // any value is accepted
  };
  for (const Case& c : cases) {
    // Each row gets its own UserData, so neither experience nor listeners leak into the next row.
    UserData u;
    u.storeLevel = c.level;
    u.storeExp = c.exp;
    int redraws = 0;
    u.updateStoreLevel.AddListener([&] { ++redraws; });
    u.AddStoreExp(c.gain);
    EXPECT_EQ(u.storeLevel, c.level2) << c.level << "/" << c.exp << "+" << c.gain;
    EXPECT_EQ(u.storeExp, c.exp2) << c.level << "/" << c.exp << "+" << c.gain;
    // One gain means one redraw, whether or not the level changed.
    EXPECT_EQ(redraws, 1);
  }
  UserData u;
  u.storeLevel = 1;
  for (int sale = 0; sale < 5; ++sale) u.AddStoreExp();  // 2.5 L (L + 1) sales per level
  EXPECT_EQ(u.storeLevel, 2);
}

TEST_F(EconomyTest, LevelUpStartsTheLevelCountersAgain) {
  auto& u = user();
  // Level 1 needs 500, so 450 leaves the player one default gain short of level 2.
  u.storeExp = 450;
  u.AddCash(5);
  ASSERT_FLOAT_EQ(PlayerDataPref::levelProperty().cash_earn, 5);
  u.AddStoreExp();
  EXPECT_EQ(u.storeLevel, 2);
  EXPECT_FLOAT_EQ(PlayerDataPref::levelProperty().cash_earn, 0);
  EXPECT_FLOAT_EQ(PlayerDataPref::timeProperty().cash_earn, 5);  // the day goes on
}

TEST_F(EconomyTest, SpendTakesAllOrNothing) {
  auto& u = user();
  int redraws = 0;
  u.updateResource.AddListener([&] { ++redraws; });
  // A refused charge must leave the balance alone and stay silent towards listeners.
  EXPECT_FALSE(u.Spend(40.01f));
  EXPECT_FLOAT_EQ(u.money, 40);
  EXPECT_EQ(redraws, 0);
  // Spending the exact balance is allowed.
  EXPECT_TRUE(u.Spend(40));
  EXPECT_FLOAT_EQ(u.money, 0);
  EXPECT_EQ(redraws, 1);
  EXPECT_FLOAT_EQ(PlayerDataPref::levelProperty().cash_spend, 40);
  EXPECT_FLOAT_EQ(PlayerDataPref::timeProperty().cash_spend, 40);
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, 0);  // the buying code adds to it

  EXPECT_FALSE(u.SpendEnergy(101));
  EXPECT_TRUE(u.SpendEnergy(100));
  EXPECT_EQ(u.energy, 0);
  EXPECT_EQ(PlayerDataPref::timeProperty().energy_spend, 100);

  // Charges that would pay the player are refused.
  grocer::testing::LogCapture log;
  // The balance is 0 here, so a plain check that the balance covers the charge would let -10
  // through and leave the player with 10.
  EXPECT_FALSE(u.Spend(-10));
  EXPECT_FALSE(u.Spend(NAN));
  EXPECT_FALSE(u.SpendEnergy(-5));
  EXPECT_FLOAT_EQ(u.money, 0);
  EXPECT_EQ(u.energy, 0);
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(EconomyTest, GainsKeepRevenueCountersAndListenersInStep) {
  auto& u = user();
  std::vector<std::string> calls;
  // These listeners stay attached for the huge gains further down. The cap at 1e6 keeps
  // std::lround within the range of its result type.
  u.updateResource.AddListener(
      [&] { calls.push_back("resource " + std::to_string(std::lround(std::min(u.money, 1e6f)))); });
  u.addCash.AddListener([&](float v) { calls.push_back("cash " + std::to_string(std::lround(std::min(v, 1e6f)))); });
  u.AddCash(12);
  // The order is part of the check: the balance is already 40 + 12 = 52 when updateResource fires,
  // and addCash follows with the amount gained.
  EXPECT_EQ(calls, (std::vector<std::string>{"resource 52", "cash 12"}));
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalRev, 12);
  EXPECT_FLOAT_EQ(PlayerDataPref::levelProperty().cash_earn, 12);
  EXPECT_FLOAT_EQ(PlayerDataPref::timeProperty().cash_earn, 12);

  u.AddCash(-2);  // allowed: selling at a loss, refunds
  EXPECT_FLOAT_EQ(u.money, 50);
  u.AddE(7);
  EXPECT_EQ(u.energy, 107);
  EXPECT_EQ(PlayerDataPref::levelProperty().energy_earn, 7);
  u.AddE(INT32_MAX);  // saturates
  EXPECT_EQ(u.energy, INT32_MAX);

  grocer::testing::LogCapture log;
  u.AddCash(INFINITY);
  // The first 3e38 still fits in a float, whose limit is about 3.4e38. Only the infinite gain and
  // the second 3e38 are reported, hence two errors.
  u.AddCash(3e38f);
  u.AddCash(3e38f);  // would overflow to infinity
  EXPECT_TRUE(std::isfinite(u.money));
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(EconomyTest, TuningDocumentKeepsDefaultsForWhatItLacks) {
  EXPECT_TRUE(CustomConfig::ApplyDocument(R"({"showAdsLevel": 3})"));
  // This is a reference to the live record, so the checks below see each later document without
  // fetching it again.
  const CustomConfigValue& t = CustomConfig::customConfigValue();
  EXPECT_EQ(t.showAdsLevel, 3);
  EXPECT_EQ(t.energyStart, 100);
  EXPECT_FLOAT_EQ(t.moneyStart, 40);
  EXPECT_EQ(t.levelStart, 1);

  EXPECT_TRUE(CustomConfig::ApplyDocument(R"({"moneyStart": 75.5, "energyStart": 20, "tutorialStep": 24})"));
  EXPECT_EQ(t.showAdsLevel, 0);  // a new document starts again from the defaults
  // New() takes its starting values from the tuning record as it stands at the time of the call.
  const UserData fresh = UserData::New();
  EXPECT_FLOAT_EQ(fresh.money, 75.5f);
  EXPECT_EQ(fresh.energy, 20);
  EXPECT_EQ(PlayerDataPref::PlayerTutorialStep(), 24);

  grocer::testing::LogCapture log;
  // Each bad field falls back to its default and logs one error, while the good showAdsLevel still
  // applies. A false result therefore does not mean that nothing was taken over.
  EXPECT_FALSE(CustomConfig::ApplyDocument(R"({"levelStart": 0, "moneyStart": "lots", "energyStart": -5,
                                               "showAdsLevel": 2})"));
  EXPECT_EQ(t.levelStart, 1);
  EXPECT_FLOAT_EQ(t.moneyStart, 40);
  EXPECT_EQ(t.energyStart, 100);
  EXPECT_EQ(t.showAdsLevel, 2);
  EXPECT_FALSE(CustomConfig::ApplyDocument("not json"));
  // Unreadable text resets the record too: showAdsLevel drops from 2 to 0. Its single error joins
  // the three from the bad fields to make four.
  EXPECT_EQ(t.showAdsLevel, 0);
  EXPECT_EQ(log.errors().size(), 4u);
}

TEST_F(EconomyTest, ClearStorePriceIsHalfAPointPerPieceRoundedUp) {
  // Three pieces cost 1.5, rounded up to 2, and a negative count costs nothing. For INT32_MAX,
  // adding 1 before halving would overflow an int; the right answer is 2^30.
  const std::vector<std::pair<int, int>> table = {{0, 0}, {1, 1}, {3, 2}, {4, 2}, {-3, 0}, {INT32_MAX, 1 << 30}};
  for (auto [pieces, energy] : table) EXPECT_EQ(CalculatePriceMaster::CalculateClearStorePrice(pieces), energy);
}

}  // namespace
