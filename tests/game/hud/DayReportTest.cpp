// The end-of-day report opened from the end-day button: the tax rule with its refund price, the
// refund giving back what was taken, an unpaid tax, closing into the next day, and a report left
// open over a restart.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Label.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/coordinator/GameSetup.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/ProgressTotals.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::MainUI;

namespace {

const std::string kReport = "DailyRevPanel/Panel/Content/";

class DayReportTest : public grocer::testing::HudTest {
 protected:
  // The engine goes before the folder its saves are in.
  void TearDown() override { engine.reset(); }
  grocer::testing::TempDir dir;
  DailyRevPanel& report() { return *hud().dailyRevPanel; }
  DayNightCycle& clock() { return *gm().dayNightCycle; }
  std::string Text(const std::string& path) { return Node(kReport + path)->GetComponent<engine::Label>()->text; }
  /// Closes the offers queued behind a report or a level-up, or greeting a restart.
  void CloseOffer() {
    if (Visible("RemoveAdsPopup")) {
      ASSERT_TRUE(Tap("RemoveAdsPopup/Panel/BtnClose"));
    }
    if (Visible("ReviewPopup")) {
      ASSERT_TRUE(Tap("ReviewPopup/Panel/BtnClose"));
    }
  }
  /// A day `passDay` with `revenue` taken, ended at midnight; the report opened by its button.
  void OpenReport(int passDay, float revenue, float money) {
    EndDayData& day = PlayerDataPref::endDayData();
    day.passDay = passDay;
    day.totalRev = revenue;
    user().money = money;
    clock().SetHour(24);
    Step();
    ASSERT_TRUE(Tap("BtnEndDay"));
    Step(20);  // the report fades in on real time before it takes taps
    ASSERT_TRUE(report().isOpen());
  }
};

TEST(DayReportTax, RefundCostsFiveEnergyPerStartedHundredDollars) {
  const std::pair<float, int> cases[] = {{0, 0}, {0.01f, 5}, {100, 5}, {100.01f, 10}, {123.46f, 10}, {250, 15}};
  for (const auto& [tax, energy] : cases) EXPECT_EQ(DailyRevPanel::RefundPrice(tax), energy) << tax;
}

TEST_F(DayReportTest, TaxIsTakenFromTheFourthDayOn) {
  struct Case {
    int passDay;
    float revenue, money;
    const char* caption;
    const char* tax;
    int energy;
    float moneyAfter;
  };
  const Case cases[] = {
      {0, 500, 100, "Tax-free days left: 3", "$0", 0, 100},
      {1, 500, 100, "Tax-free days left: 2", "$0", 0, 100},
      {2, 500, 100, "Tax-free days left: 1", "$0", 0, 100},
      {3, 1234.56f, 500, "Tax (10% of revenue)", "$123.46", 10, 376.54f},
      {4, 1000, 500, "Tax (10% of revenue)", "$100", 5, 400},
      {5, 1000.1f, 500, "Tax (10% of revenue)", "$100.01", 10, 399.99f},
      // Too little money: nothing is taken, so nothing can be refunded.
      {6, 1234.56f, 50, "Tax (not enough money to pay)", "$0", 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passDay);
    OpenReport(c.passDay, c.revenue, c.money);
    EXPECT_EQ(Text("Tax/Caption"), c.caption);
    EXPECT_EQ(Text("Tax/Value"), c.tax);
    EXPECT_EQ(report().energyCost, c.energy);
    EXPECT_EQ(Text("BtnFreeTax/EnergyCost"), std::to_string(c.energy));
    EXPECT_EQ(Visible(kReport + "BtnFreeTax"), c.energy > 0);
    EXPECT_FLOAT_EQ(user().money, c.moneyAfter);
    EXPECT_EQ(Text("Balance/Value"), DailyRevPanel::Money(c.moneyAfter)) << "the balance after the tax";
    ASSERT_TRUE(Tap(kReport + "BtnNoThanks"));
    Step(30);
    CloseOffer();
  }
  EXPECT_NEAR(ProgressTotals::Of(*engine).taxPaid, 123.46 + 100 + 100.01, 1e-3);
}

TEST_F(DayReportTest, TheRefundGivesBackWhatWasTakenAndTheNextDayStarts) {
  const int64_t days = ProgressTotals::Of(*engine).daysCompleted;
  user().energy = 9;
  OpenReport(3, 1234.56f, 500);
  ASSERT_TRUE(Tap(kReport + "BtnFreeTax"));
  EXPECT_TRUE(report().isOpen()) << "too little energy: the report stays open";
  EXPECT_EQ(user().energy, 9);
  EXPECT_FLOAT_EQ(user().money, 376.54f);

  user().energy = 12;
  ASSERT_TRUE(Tap(kReport + "BtnFreeTax"));
  EXPECT_EQ(user().energy, 2);
  EXPECT_FLOAT_EQ(user().money, 500);
  EXPECT_NEAR(ProgressTotals::Of(*engine).taxPaid, 0, 1e-6);

  // The refund closes the report: the next day runs from 08:00 and is saved.
  EXPECT_FALSE(report().isOpen());
  EXPECT_EQ(PlayerDataPref::endDayData().passDay, 4);
  EXPECT_FLOAT_EQ(clock().hour(), 8);
  EXPECT_TRUE(clock().canUpdateTime);
  EXPECT_EQ(ProgressTotals::Of(*engine).daysCompleted, days + 1);
  EXPECT_EQ(engine->prefs().GetString("EndDayData", ""),
            R"({"passDay":4,"time":8.0,"totalCustomers":0,"totalSpending":0.0,"totalRev":0.0})");
  EXPECT_NE(engine->prefs().GetString("userData", "").find(R"("money":500.0)"), std::string::npos);
  EXPECT_FLOAT_EQ(PlayerDataPref::YesterdayBalance(), 500);
  Step(30);
  EXPECT_FALSE(Visible("DailyRevPanel/Panel"));
  EXPECT_FALSE(hud().endDayShown);
}

TEST_F(DayReportTest, AReportOpenOverARestartTakesItsTaxOnce) {
  StartOn(dir.path());
  OpenReport(3, 1234.56f, 500);
  EXPECT_FLOAT_EQ(user().money, 376.54f);
  QuitEngine();

  StartOn(dir.path());
  ASSERT_TRUE(StepUntil([&] { return hud().endDayShown; }, 10)) << "the day ended before the quit";
  CloseOffer();
  ASSERT_TRUE(Tap("BtnEndDay"));
  Step(20);
  EXPECT_FLOAT_EQ(user().money, 376.54f) << "not taxed twice";
  EXPECT_EQ(Text("Tax/Value"), "$123.46");
  EXPECT_EQ(report().energyCost, 10);
  ASSERT_TRUE(Tap(kReport + "BtnFreeTax"));
  EXPECT_FLOAT_EQ(user().money, 500) << "what was taken before the quit comes back";
}

}  // namespace

namespace {

double Reported(engine::Engine& e, const char* key) {
  engine::Json report = engine::Json::MakeObject();
  FillRunReport(e, report);
  const engine::Json* field = report.Find(key);
  return field && field->isNumber() ? field->AsNumber() : -1;
}

// The run report counts what this run did: its level-ups, the days it closed and the tax they
// kept. A restart starts them again; the saved day and level are reported by "day" and
// "storeLevel".
TEST_F(DayReportTest, TheRunReportCountsLevelUpsDaysAndTax) {
  StartOn(dir.path());
  for (const char* key : {"levelUps", "daysCompleted", "taxPaid", "licencesOwned", "cashiersWorking"})
    EXPECT_EQ(Reported(*engine, key), key == std::string("licencesOwned") ? 1 : 0) << key;
  user().storeExp = user().GetExpMAX() - UserData::kExpPerSale;
  user().AddStoreExp();  // one sale's experience more: level 2
  Step(20);
  ASSERT_TRUE(Tap("LevelUpPanel/Panel/Content/BtnTake"));
  Step(30);
  CloseOffer();
  OpenReport(3, 1000, 500);
  ASSERT_TRUE(Tap(kReport + "BtnNoThanks"));
  Step(30);
  EXPECT_EQ(Reported(*engine, "levelUps"), 1);
  EXPECT_EQ(Reported(*engine, "daysCompleted"), 1);
  EXPECT_EQ(Reported(*engine, "taxPaid"), 100);
  EXPECT_EQ(Reported(*engine, "day"), 4);
  QuitEngine();

  StartOn(dir.path());
  EXPECT_EQ(Reported(*engine, "daysCompleted"), 0);
  EXPECT_EQ(Reported(*engine, "day"), 4);
  EXPECT_EQ(Reported(*engine, "storeLevel"), 2);
}

}  // namespace
