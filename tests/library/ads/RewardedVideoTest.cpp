// A rewarded video from request to reward on mediation level 1: it pays once, on a later frame,
// only when watched to the end; closed early it pays nothing; a reward that arrives after the
// game left the scene is dropped; a reward marked for an older request never pays a newer one.
#include <gtest/gtest.h>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Label.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

class RewardedVideoTest : public AdsTest {
 protected:
  void SetUp() override {
    Start(ScriptedProfile(), Network(0), AdsConfig());
    ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 30));
  }
  std::string PanelText(const std::string& path) {
    engine::SceneNode* n = Panel() ? Panel()->Find(path) : nullptr;
    auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "";
  }
};

TEST_F(RewardedVideoTest, WatchedToTheEndPaysOnceOnALaterFrame) {
  int paid = 0;
  AdsManager::ShowRewardVideo("X2Time", [&] { ++paid; });
  EXPECT_EQ(paid, 0) << "never inside the request";
  ASSERT_TRUE(Panel());
  EXPECT_EQ(PanelText("Badge/Text"), "TEST AD");
  EXPECT_EQ(PanelText("Title"), "Rewarded video");
  EXPECT_EQ(PanelText("BtnClose/Text"), "Close (no reward)");
  EXPECT_FALSE(AdsManager::IsRewardedReady()) << "the shown ad is used up";
  StepFor(1.1);
  EXPECT_EQ(paid, 0) << "half watched";
  EXPECT_EQ(PanelText("Countdown"), "Reward in 1 s");
  ASSERT_TRUE(StepUntil([&] { return paid > 0; }, 120));
  StepFor(2);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(Panel());
  const auto stats = AdsManager::Stats();
  EXPECT_EQ(stats.rewardedShown, 1);
  EXPECT_EQ(stats.rewardsGranted, 1);
  EXPECT_NEAR(stats.revenue, 0.01, 1e-9) << "an eCPM of 10 is a cent an impression";
  EXPECT_EQ(AdsManager::GetRewardCount(), 1);
  EXPECT_EQ(AdsManager::LastRewardedPos, "X2Time");
  EXPECT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 30)) << "the unit loads the next ad";
}

TEST_F(RewardedVideoTest, ClosedEarlyPaysNothing) {
  int paid = 0;
  AdsManager::ShowRewardVideo("FreeMoney", [&] { ++paid; });
  StepFor(0.5);
  ASSERT_TRUE(Tap("TestAds/TestAdFullscreen/BtnClose"));
  StepFor(3);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(Panel());
  EXPECT_EQ(AdsManager::Stats().rewardsGranted, 0);
  EXPECT_EQ(AdsManager::Stats().rewardedShown, 1);
}

TEST_F(RewardedVideoTest, ARewardAfterTheSceneChangedIsDropped) {
  bool paid = false;
  AdsManager::ShowRewardVideo("BoxReward", [&] { paid = true; });
  // The game moves on while the video plays; the callback belonged to the scene it left.
  engine->assets().Override("scenes/Other.json", R"({"nodes": [{"name": "Other"}]})");
  ASSERT_TRUE(engine->scenes().LoadScene("Other"));
  StepFor(4);
  EXPECT_FALSE(paid);
  EXPECT_EQ(AdsManager::Stats().rewardsGranted, 0);
  EXPECT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 30)) << "ads go on in the new scene";
}

TEST_F(RewardedVideoTest, OnlyTheRequestShownEarnsItsReward) {
  AdsManager& ads = *AdsManager::Ins();
  int first = 0, second = 0;
  AdsManager::ShowRewardVideo("FreeEnergy", [&] { ++first; });
  const uint64_t shown = ads.rewardTicket();
  // Two reward marks in one frame pay once.
  ads.handoff()->MarkRewardEarned(shown);
  ads.handoff()->MarkRewardEarned(shown);
  Step();
  EXPECT_EQ(first, 1);
  // A later request is not paid by a late mark of the earlier one.
  StepFor(3);
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 30));
  AdsManager::ShowRewardVideo("FreeEnergy", [&] { ++second; });
  ads.handoff()->MarkRewardEarned(shown);
  Step();
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(StepUntil([&] { return second > 0; }, 300));
  StepFor(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardedVideoTest, WithoutAReadyVideoTheCallbackNeverRuns) {
  bool paid = false;
  AdsManager::ShowRewardVideo("X2Time", [] {});
  // The first video plays; a second request meanwhile finds nothing ready and shows nothing.
  AdsManager::ShowRewardVideo("ReNameStore", [&] { paid = true; });
  StepFor(5);
  EXPECT_FALSE(paid) << "the second request replaced the first; neither was watched for it";
}

}  // namespace
}  // namespace grocer::testing
