// The level-up panel with its unlock blocks and rewards, the review and remove-ads offers that
// queue behind it, and the double-speed boost, played through the HUD's buttons.
#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/ItemDataList.h"
#include "src/floor/TrafficCar.h"
#include "src/floor/TrafficManager.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/ProgressTotals.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/ReviewPopup.h"
#include "src/hud/RewardItem.h"
#include "src/hud/TimeScaleController.h"
#include "src/hud/UnlockItem.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::MainUI;
using Tern_Library::NET::AdsManager;

namespace {

// Ends in a slash so that node names can be added directly.
const std::string kPanel = "LevelUpPanel/Panel/Content/";

// The tests gain levels through a real sale's experience, so the panel, its reward and the queued
// offers come up as they do in play. They then tap through the HUD and compare energy, money,
// visible nodes and the engine's time scale.
class ProgressionTest : public grocer::testing::HudTest {
 protected:
  // Both settings are static and outlive the scene, so without this a ready video or removed ads
  // would carry over into the next test.
  void TearDown() override {
    AdsManager::SetRewardedReadyForTesting(false);
    AdsManager::IAP_RemoveAds = false;
  }
  LevelUpPanel& panel() { return *LevelUpPanel::instance(); }
  float timeScale() { return engine->time().timeScale(); }
  /// One sale's experience that takes the store from `level - 1` to `level`.
  void LevelUpTo(int level) {
    user().storeLevel = level - 1;
    // Leaves the store one sale short, so the AddStoreExp() below lands exactly on the threshold.
    // For level 5 the store is put at level 4 with ExpToLeave(4) - kExpPerSale. Setting the level
    // first also lets a test reach the same level twice.
    user().storeExp = UserData::ExpToLeave(level - 1) - UserData::kExpPerSale;
    user().AddStoreExp();
    ASSERT_EQ(user().storeLevel, level);
    Step(20);  // the panel fades in on real time, then takes taps
  }
  std::string Text(const std::string& path) { return Node(path)->GetComponent<engine::Label>()->text; }
};

// The reward formulas are static, so this needs no scene.
TEST(LevelRewards, EnergyAndMoneyByLevel) {
  // Energy grows in bands, not with every level: 5 and 15 both give 6.
  const std::pair<int, int> energy[] = {{1, 5}, {5, 6}, {15, 6}, {25, 8}, {50, 10}, {100, 15}};
  for (const auto& [level, expected] : energy) EXPECT_EQ(LevelUpPanel::EnergyReward(level), expected) << level;
  // These values follow 20 + 2 x level: level 10 gives 40 and level 25 gives 70.
  const std::pair<int, float> money[] = {{2, 24}, {5, 30}, {10, 40}, {25, 70}};
  for (const auto& [level, expected] : money) EXPECT_FLOAT_EQ(LevelUpPanel::MoneyReward(level), expected) << level;
}

TEST_F(ProgressionTest, ALevelUpStopsGameTimeUntilItsRewardIsTaken) {
  // Level 5 opens an expansion: the side layout, 6 energy and 30 dollars, or twice that.
  struct Case {
    const char* button;
    bool videoReady;
    int energy;
    float money;
  };
  // Both rows go through the same level 5, once for the single reward and once for the doubled
  // one. The starting amounts are read anew in each row, since the first row's reward is kept.
  for (const Case& c : {Case{"BtnTake", false, 6, 30}, Case{"BtnX2", true, 12, 60}}) {
    SCOPED_TRACE(c.button);
    AdsManager::SetRewardedReadyForTesting(c.videoReady);
    const int energy = user().energy;
    const float money = user().money;
    const int64_t levelUps = ProgressTotals::Of(*engine).levelUps;
    LevelUpTo(5);
    EXPECT_TRUE(panel().isShown());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(Text(kPanel + "Level"), "Level 5");
    // The panel shows the single reward in both rows, even when the doubled one is taken.
    EXPECT_EQ(Text(kPanel + "Right/Energy/Text"), "6");
    EXPECT_EQ(Text(kPanel + "Right/Money/Text"), "$30");
    EXPECT_TRUE(Visible(kPanel + "Right"));
    EXPECT_FALSE(Visible(kPanel + "Main"));
    EXPECT_EQ(ProgressTotals::Of(*engine).levelUps, levelUps + 1);
    // Game time is frozen, yet the panel's fade has already finished, because that runs on real
    // time.
    const double gameTime = engine->time().time();
    Step(60);
    EXPECT_DOUBLE_EQ(engine->time().time(), gameTime) << "game time stands still under the panel";

    ASSERT_TRUE(Tap(kPanel + c.button));
    // Time runs again as soon as the reward is taken, before the panel has faded out.
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(user().energy, energy + c.energy);
    EXPECT_FLOAT_EQ(user().money, money + c.money);
    panel().Hide(true);  // a late tap or video reward while it fades out
    EXPECT_EQ(user().energy, energy + c.energy) << "one reward per level-up";
    // Lets the fade-out finish, so the next row starts with the panel gone.
    Step(30);
    EXPECT_FALSE(Visible("LevelUpPanel/Panel"));
  }
}

TEST_F(ProgressionTest, NoVideoForTheDoubleRewardLeavesThePanelOpen) {
  LevelUpTo(5);
  // Read after the level-up, so any change can only come from the buttons.
  const int energy = user().energy;
  ASSERT_TRUE(Tap(kPanel + "BtnX2"));
  EXPECT_EQ(LastMessage(), "_rewardLoadFail");
  EXPECT_TRUE(panel().isShown());
  // The refused video must not restart time, as the reward is still waiting.
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(user().energy, energy);
  ASSERT_TRUE(Tap(kPanel + "BtnTake"));
  EXPECT_EQ(user().energy, energy + 6) << "the single reward can still be taken";
}

TEST_F(ProgressionTest, UnlockBlocksShowWhatTheLevelOpens) {
  struct Case {
    int level;
    const char* license;  // title of the licence block, or null when hidden
    const char* section;
  };
  // Level 3 opens licence 3 and expansion 1, the store's second area; 2 a licence only; 5 an
  // expansion only; 7 nothing.
  for (const Case& c : {Case{3, "Licence 3 unlocked", "Store area 2 unlocked"}, Case{2, "Licence 2 unlocked", nullptr},
                        Case{5, nullptr, "Store area 3 unlocked"}, Case{7, nullptr, nullptr}}) {
    SCOPED_TRACE(c.level);
    LevelUpTo(c.level);
    // With nothing unlocked the reward stands alone in the Main layout; otherwise the unlocks go
    // on the left and the reward on the right.
    const bool only = !c.license && !c.section;
    EXPECT_EQ(panel().isOnlyReward, only);
    EXPECT_EQ(Visible(kPanel + "Main"), only);
    EXPECT_EQ(Visible(kPanel + "Left"), !only);
    EXPECT_EQ(Visible(kPanel + "Right"), !only);
    EXPECT_EQ(Visible(kPanel + "Left/UnlockLicense"), c.license != nullptr);
    EXPECT_EQ(Visible(kPanel + "Left/UnlockSection"), c.section != nullptr);
    if (c.license) {
      EXPECT_EQ(Text(kPanel + "Left/UnlockLicense/Title"), c.license);
      EXPECT_EQ(panel().unlockLicense->ShownRows(), 5);
      // Licences are numbered from 1 and the list from 0, so level 3 reads index 2. This works
      // because levels 2 and 3 open the licence of their own number.
      EXPECT_EQ(Text(kPanel + "Left/UnlockLicense/List/Row0/Text"),
                ItemDataList::Instance()->listLicense[static_cast<size_t>(c.level - 1)]->items[0]->itemName);
    }
    if (c.section) {
      // The first area is there from the start, so area numbers run one ahead of expansions:
      // expansion 1 is area 2.
      EXPECT_EQ(Text(kPanel + "Left/UnlockSection/Title"), c.section);
      EXPECT_EQ(Text(kPanel + "Left/UnlockSection/List/Row0/Text"), "Expand");
    }
    if (only) {
      EXPECT_EQ(Text(kPanel + "Main/Energy/Text"), std::to_string(LevelUpPanel::EnergyReward(c.level)));
      // Only level 7 gets here: 20 + 2 x 7 = 34.
      EXPECT_EQ(Text(kPanel + "Main/Money/Text"), "$34");
    }
    ASSERT_TRUE(Tap(kPanel + "BtnTake"));
    Step(30);
    // Levels 2 and 5 also bring up the review request, which stops game time, so it is closed
    // before the next row.
    if (auto* review = hud().reviewPopup.get(); review && review->node().activeSelf())
      static_cast<ReviewPopup*>(review)->Hide();
  }
}

TEST_F(ProgressionTest, UnlockRowsAreMadeOnDemandAndReused) {
  const auto& products = ItemDataList::Instance()->listItems;
  UnlockItem& block = *panel().unlockLicense;
  // The second argument is the licence number that goes into the block's title.
  block.Init({products[0], products[1], products[2]}, 4);
  ASSERT_EQ(block.items.size(), 3u);
  EXPECT_EQ(block.ShownRows(), 3);
  // Kept to compare identity later: the refill must use this same row, not a new one in its place.
  RewardItem* first = block.items[0].get();
  block.Init({products[3], products[4]}, 5);
  EXPECT_EQ(block.items.size(), 3u) << "rows are kept";
  // Going from three products to two keeps all three rows but shows two, so ShownRows and
  // items.size() can differ.
  EXPECT_EQ(block.ShownRows(), 2) << "the third row hides";
  EXPECT_EQ(block.items[0].get(), first) << "the first row is reused";
  // A reused row must lose its old product: both the name and the icon now come from products[3].
  EXPECT_EQ(first->txtName->text, products[3]->itemName);
  EXPECT_EQ(first->icon->sprite, products[3]->itemIcon);
  EXPECT_EQ(block.txtName->label()->text, "Licence 5 unlocked");
}

TEST_F(ProgressionTest, TheReviewOfferFollowsLevelsTwoFiveAndEight) {
  // With a day passed the remove-ads offer shows first and holds the queue behind it.
  PlayerDataPref::endDayData().passDay = 1;
  // Levels 2 to 9 cover each remainder by three, so levels without a review are tested between
  // those with one.
  for (int level = 2; level <= 9; ++level) {
    SCOPED_TRACE(level);
    LevelUpTo(level);
    ASSERT_TRUE(Tap(kPanel + "BtnTake"));
    Step(30);
    EXPECT_TRUE(Visible("RemoveAdsPopup"));
    const bool review = level % 3 == 2;
    // The remove-ads offer left the queue when it was shown, so only a review can still be
    // waiting.
    ASSERT_EQ(hud().waitingShowPanel.size(), review ? 1u : 0u);
    if (review) {
      EXPECT_EQ(hud().waitingShowPanel.front().get(), hud().reviewPopup.get());
    }
    // Closing the offer moves the queue on within the same tap; the review is checked with no Step
    // between.
    ASSERT_TRUE(Tap("RemoveAdsPopup/Panel/BtnClose"));
    EXPECT_FALSE(Visible("RemoveAdsPopup"));
    EXPECT_EQ(Visible("ReviewPopup"), review);
    EXPECT_EQ(timeScale(), review ? 0 : 1) << "the review request stops game time";
    if (review) {
      ASSERT_TRUE(Tap("ReviewPopup/Panel/BtnClose"));
    }
    // Holds for every level: either the review was just closed or none was shown to stop time.
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(hud().waitingShowPanel.empty());
  }
}

TEST_F(ProgressionTest, OnlyAGoodRatingEndsTheReviewOffers) {
  auto& review = static_cast<ReviewPopup&>(*hud().reviewPopup);
  // The level is set directly, with no level-up, so only the check inside Show decides.
  user().storeLevel = 1;
  review.Show();
  EXPECT_FALSE(Visible("ReviewPopup")) << "not before level 2";

  user().storeLevel = 2;
  // 3 and 4 lie on either side of a good rating. The order matters: 4 marks the player as having
  // reviewed, after which Show does nothing.
  for (int stars : {3, 4}) {
    SCOPED_TRACE(stars);
    review.Show();
    ASSERT_TRUE(Visible("ReviewPopup"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(review.submitButton->interactable()) << "nothing chosen yet";
    ASSERT_TRUE(Tap("ReviewPopup/Panel/Stars/Star" + std::to_string(stars)));
    EXPECT_EQ(review.currentStar, stars);
    // The choice picks the group that fades in: goodReview from 4 stars up, badReview below.
    EXPECT_EQ(review.currentCvg.get(), stars >= 4 ? review.goodReview.get() : review.badReview.get());
    // Every star up to the chosen one is filled, so a choice of 3 lights stars 1 to 3.
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(Visible("ReviewPopup/Panel/Stars/Star" + std::to_string(i) + "/Fill"), i <= stars);
    Step(20);  // the fades run on real time
    EXPECT_FLOAT_EQ(review.currentCvg->alpha, 1);
    // The opening prompt fades out as the chosen group fades in.
    EXPECT_FLOAT_EQ(review.startReview->alpha, 0);
    ASSERT_TRUE(Tap("ReviewPopup/Panel/BtnSubmit"));
    EXPECT_FALSE(Visible("ReviewPopup"));
    EXPECT_EQ(timeScale(), 1);
    // Still false after 3 stars, which is what lets the next pass show the popup again.
    EXPECT_EQ(PlayerDataPref::Reviewed(), stars >= 4);
  }
  review.Show();
  EXPECT_FALSE(Visible("ReviewPopup")) << "a player who reviewed is not asked again";
}

TEST_F(ProgressionTest, TheRemoveAdsOfferWaitsForADayAndGoesWithTheAds) {
  auto& offer = static_cast<RemoveAdsPopup&>(*hud().removeAdsPopup);
  struct Case {
    int passDay;
    bool removed;
    bool shown;
  };
  // The offer needs a passed day and ads still in place. The first two rows each break one of
  // these. The row that shows it comes last, because the tap on BtnBuy below needs the popup open.
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{1, false, true}}) {
    PlayerDataPref::endDayData().passDay = c.passDay;
    AdsManager::IAP_RemoveAds = c.removed;
    offer.Show();
    EXPECT_EQ(Visible("RemoveAdsPopup"), c.shown) << c.passDay << " " << c.removed;
  }
  ASSERT_TRUE(Tap("RemoveAdsPopup/Panel/BtnBuy"));
  EXPECT_FALSE(Visible("RemoveAdsPopup"));
}

TEST_F(ProgressionTest, TheBoostDoublesTheGameSpeedForItsTime) {
  auto& boost = *TimeScaleController::instance();
  // The HUD's own button, not the one of the same name in the level-up panel. With no video ready
  // the speed stays at 1.
  ASSERT_TRUE(Tap("BtnX2"));
  EXPECT_EQ(LastMessage(), "_rewardLoadFail");
  EXPECT_EQ(boost.gameSpeed, 1);

  AdsManager::SetRewardedReadyForTesting(true);
  // Cut to three seconds so that the whole boost can run out within the test.
  boost.timeX2 = 3;
  ASSERT_TRUE(Tap("BtnX2"));
  EXPECT_TRUE(boost.isX2);
  EXPECT_EQ(boost.gameSpeed, 2);
  EXPECT_FALSE(Visible("BtnX2")) << "no second boost while one runs";

  // Passing traffic drives twice as far in the same time.
  auto* traffic = scene().FindComponent<GamePlay::TrafficManager>();
  GamePlay::TrafficCar* car = traffic ? traffic->SpawnCar() : nullptr;
  ASSERT_TRUE(car);
  // The road is 1000 long, so the car cannot reach its end during the measured second.
  auto* path = NewNode("Road");
  NewNode("A", path)->SetPosition({0, 0, -100});
  NewNode("B", path)->SetPosition({1000, 0, -100});
  car->Drive(*path, 10, false, *traffic);
  Step(60);
  // Speed 10 for one second at double speed gives 20; without the boost it would be 10.
  EXPECT_NEAR(car->node().position().x, 20, 0.5);

  gm().SaveGame();
  EXPECT_EQ(engine->prefs().GetInt("IsX2Time", 0), 1);
  // The 60 frames of driving used one of the three seconds. The save holds what is left, and the
  // boost's own countdown does not run at double speed.
  EXPECT_EQ(engine->prefs().GetInt("CurrentX2Time", 0), 2);
  engine->time().SetTimeScale(0);
  // Two seconds of frames would use up all that is left if the countdown ran on real time.
  Step(120);
  EXPECT_EQ(boost.currentTime, 2) << "the boost counts game seconds";
  engine->time().SetTimeScale(1);
  // With time running again, the same 120 frames use up the last two seconds; the speed returns to
  // 1 and the button comes back.
  Step(120);
  EXPECT_FALSE(boost.isX2);
  EXPECT_EQ(boost.gameSpeed, 1);
  EXPECT_TRUE(Visible("BtnX2"));
}

}  // namespace
