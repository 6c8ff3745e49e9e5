// The coordinator in the real gameplay scene: start-up, the full save and its triggers, the ad
// gates, the day clock and the end of the day, the wired HUD commands and the play-time counters.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/core/CustomConfig.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Customer.h"
#include "src/floor/MyStore.h"
#include "src/floor/Shelf.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Tern_Library::NET::AdsManager;
using Tern_Library::NET::ConstValue;

namespace {

// Runs the real gameplay scene and checks what the coordinator does with saving, ads, the day
// clock and the HUD. SetUp loads the scene and steps one frame before a test begins; the helpers
// dereference the clock and HUD instances directly, so they may be used only after that. Tests act
// through coordinator calls, button presses by HUD path and stepped frames, then read the results
// from the preference store, the ad request list and the HUD. The clock test is one long sequence
// in which each stage depends on the state left by the one before. The last test builds its own
// engine to check which scene holds the coordinator.
class CoordinatorTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, which would otherwise use a scene that
    // is not there.
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
    // The request list is static, so anything asked for during start-up would be counted against
    // the test.
    AdsManager::ClearRequests();
  }
  engine::PrefStore& prefs() { return engine->prefs(); }
  DayNightCycle& clock() { return *gm().dayNightCycle; }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
};

TEST_F(CoordinatorTest, StartsTheSavedWorldAndSavesEverythingInOrderOnQuit) {
  ASSERT_TRUE(gm().store);
  const auto shelves = gm().store->Shelves();
  ASSERT_EQ(shelves.size(), 2u);
  EXPECT_EQ(shelves[0]->place, DISPLAY_POSITION::ShelfA);
  EXPECT_EQ(shelves[1]->place, DISPLAY_POSITION::Shelf);
  EXPECT_EQ(gm().storeStatus->status, StoreStatus::STATUS::CLOSE);
  EXPECT_FALSE(clock().canUpdateTime);

  // Start-up writes must not mix with the list compared below, which has to match in both content
  // and order.
  prefs().ClearWriteLog();
  engine->Quit();
  EXPECT_EQ(prefs().writeLog(), (std::vector<std::string>{"SaveCardBoard", "IsX2Time", "CurrentX2Time", "DeliveryData",
                                                          "userData", "LevelProperty", "TimeProperty", "EndDayData",
                                                          "TrashData", "ShelfData", "CashierData"}));
  // The record is compared as text, so field names, field order and number format all count.
  // Licences and sections are stored by instanceID alone, which means that changing an ID in the
  // catalogue affects existing saves.
  EXPECT_EQ(prefs().GetString("userData", ""),
            R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201}],"storeLevel":1,)"
            R"("storeExp":0,"totalExp":0,"money":40.0,"energy":100,"day":1,"USER_TYPE":"free"})");
  EXPECT_EQ(prefs().GetString("EndDayData", ""),
            R"({"passDay":0,"time":8.0,"totalCustomers":0,"totalSpending":0.0,"totalRev":0.0})");
  EXPECT_EQ(prefs().GetString("SaveCardBoard", ""), R"({"listData":[]})");
  EXPECT_EQ(prefs().GetInt("ShelfCount"), 2);
}

TEST_F(CoordinatorTest, PausingSavesAndResumingDoesNot) {
  prefs().ClearWriteLog();
  // Pausing has to write by itself, since a paused game may never reach a normal quit.
  engine->SetPaused(true);
  EXPECT_FALSE(prefs().writeLog().empty());
  prefs().ClearWriteLog();
  engine->SetPaused(false);
  EXPECT_TRUE(prefs().writeLog().empty());
}

TEST_F(CoordinatorTest, InterstitialGate) {
  struct Case {
    int level, exp, showAdsLevel;
    // The first three rows differ only in experience: at level 2, 100 is held back while 0 and 200
    // go through. The fourth and fifth differ only in showAdsLevel: at level 1, a value of 2
    // blocks the ad that 0 lets through.
    bool reachesFacade;
  } cases[] = {{2, 100, 0, false}, {2, 0, 0, true},  {2, 200, 0, true},
               {1, 0, 0, true},    {1, 0, 2, false}, {3, 100, 2, true}};
  for (const auto& c : cases) {
    UserData& user = PlayerDataPref::userData();
    user.storeLevel = c.level;
    user.storeExp = c.exp;
    CustomConfig::customConfigValue().showAdsLevel = c.showAdsLevel;
    AdsManager::ClearRequests();
    // Counting the calls, not just noting one, also catches a completion that runs twice.
    int ran = 0;
    gm().CallInterAds(ConstValue::Inter::BtnOpenComputer, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << c.level << "/" << c.exp << " the completion always runs";
    EXPECT_EQ(AdsManager::interstitialRequests(),
              c.reachesFacade ? std::vector<std::string>{"BtnOpenComputer"} : std::vector<std::string>{})
        << "level " << c.level << " exp " << c.exp << " showAdsLevel " << c.showAdsLevel;
  }
}

TEST_F(CoordinatorTest, RewardWithoutAReadyVideoTellsThePlayerAndPaysNothing) {
  bool rewarded = false;
  gm().CallRewardAds(ConstValue::Reward::FreeMoney, [&] { rewarded = true; });
  EXPECT_FALSE(rewarded);
  // This must be fatal, because calling back() on an empty list is undefined.
  ASSERT_FALSE(hud().recentMessages.empty());
  EXPECT_EQ(hud().recentMessages.back().key, "_rewardLoadFail");
  EXPECT_EQ(hud().recentMessages.back().colour, engine::Colour(1, 0, 0, 1));
}

TEST(DayClockText, RoundsMinutesDownToFives) {
  // 8.99 hours is 8:59.4, which shows as 55 minutes; 9.1 is 9:06 and shows 05. Hour 24 is kept as
  // 24 and does not wrap to 00.
  const std::pair<float, const char*> cases[] = {{8.99f, "08 : 55"}, {13.0f, "13 : 00"}, {23.999f, "23 : 55"},
                                                 {24.0f, "24 : 00"}, {8.5f, "08 : 30"},  {9.1f, "09 : 05"},
                                                 {0.0f, "00 : 00"}};
  for (const auto& [hour, text] : cases) EXPECT_EQ(DayNightCycle::TimeText(hour), text) << hour;
}

TEST_F(CoordinatorTest, ClockRunsOnceTheStoreOpensAndOffersTheEndOfDayWhenEmpty) {
  Step(60);
  EXPECT_FLOAT_EQ(clock().hour(), 8) << "the clock stands still until the store opens";
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/DefaultButtons/BtnChangeBoardStore"));
  EXPECT_EQ(gm().storeStatus->status, StoreStatus::STATUS::OPEN);
  EXPECT_TRUE(clock().canUpdateTime);
  gm().OnChangeStoreBoardClick();
  EXPECT_EQ(gm().storeStatus->status, StoreStatus::STATUS::CLOSE);
  EXPECT_TRUE(clock().canUpdateTime) << "closing does not stop the clock";
  Step(60);
  // Sixty steps make one second of game time, so timeSpeed is the number of game hours per second.
  EXPECT_NEAR(clock().hour(), 8 + clock().timeSpeed, 1e-3);
  EXPECT_EQ(hud().textTime->text, DayNightCycle::TimeText(clock().hour()));

  // A customer still inside at midnight holds the end of the day back.
  auto* shopper = NewNode("Shopper")->AddComponent<Customer>();
  gm().store->AddCustomer(shopper);
  clock().SetHour(23.99f);
  Step(60);
  // The clock stops at exactly 24 and does not run on past it, even though the end of the day is
  // not offered yet.
  EXPECT_FLOAT_EQ(clock().hour(), 24);
  EXPECT_FALSE(clock().canUpdateTime);
  EXPECT_FALSE(hud().endDayShown);
  gm().store->RemoveCustomer(shopper);
  Step();
  EXPECT_TRUE(hud().endDayShown);
  EXPECT_TRUE(gm().isShowEndDay);
  // The button is hidden by hand while isShowEndDay stays set, so the next frame must not offer it
  // again.
  hud().ActiveBtnEndDay(false);
  Step();
  EXPECT_FALSE(hud().endDayShown) << "offered once per day";

  // Pressing it opens the day report; closing the report ends the day and the next day runs.
  hud().ActiveBtnEndDay(true);
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/BtnEndDay"));
  // Opening the report leaves the day count alone; it moves on only when the report is closed.
  EXPECT_EQ(PlayerDataPref::endDayData().passDay, 0);
  Step(20);
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/DailyRevPanel/Panel/Content/BtnNoThanks"));
  EXPECT_EQ(PlayerDataPref::endDayData().passDay, 1);
  EXPECT_FLOAT_EQ(clock().hour(), 8);
  EXPECT_TRUE(clock().canUpdateTime);
  EXPECT_FALSE(gm().isShowEndDay);
  EXPECT_EQ(gm().storeStatus->status, StoreStatus::STATUS::CLOSE) << "the sign is not changed";
  // Closing the report has already saved the new day, with no pause or quit in between.
  EXPECT_EQ(engine->prefs().GetString("EndDayData", ""),
            R"({"passDay":1,"time":8.0,"totalCustomers":0,"totalSpending":0.0,"totalRev":0.0})");
  Step();
  EXPECT_EQ(hud().textDay->text, "Day 1");
}

TEST_F(CoordinatorTest, PlayTimeAccruesOnlyWhileGameTimeRuns) {
  // The frame stepped in SetUp may already have added play time, so the test measures growth from
  // these values.
  const float level = PlayerDataPref::levelProperty().play_time;
  const float day = PlayerDataPref::timeProperty().play_time;
  Step(60);
  EXPECT_NEAR(PlayerDataPref::levelProperty().play_time - level, 1, 1e-3);
  EXPECT_NEAR(PlayerDataPref::timeProperty().play_time - day, 1, 1e-3);
  engine->time().SetTimeScale(0);
  Step(60);
  // Still 1 and not 2: the second sixty frames ran at time scale 0 and added nothing.
  EXPECT_NEAR(PlayerDataPref::levelProperty().play_time - level, 1, 1e-3);
}

}  // namespace

namespace {

TEST(GameplaySceneTest, TheCoordinatorStaysInTheGameplayScene) {
  engine::Engine eng(grocer::testing::TestEngineOptions());
  ASSERT_TRUE(grocer::testing::LoadGameplay(eng));
  eng.Step();
  // Addresses are compared, so the coordinator must belong to the active scene object itself.
  EXPECT_EQ(&Game::Scripts::GameManager::instance->scene(), &eng.scenes().active())
      << "only the tuning record survives scene changes";
}

}  // namespace
