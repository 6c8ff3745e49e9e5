// The three mediation tiers against scripted sandbox units: level 1's growing retry delay and its
// reset, level 2's floor window walked from the highest floor down, and level 3's banner
// waterfall with its 20-second wait after a whole failed pass; remove-ads stored before the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "src/tern_library/ads/Level2AdMediation.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

using sdk::AdFormat;

class MediationTiersTest : public AdsTest {
 protected:
  double Now() { return engine->time().time(); }
  /// Game seconds until the SDK has been asked for `count` loads of `format` in all.
  double SecondsUntilMaxLoads(AdFormat format, int count) {
    const double from = Now();
    EXPECT_TRUE(StepUntil([&] { return sandbox().max().loadRequests(format) >= count; }, 60 * 120)) << count;
    return Now() - from;
  }
  /// The ad-network loads so far of the units named `prefix`...
  std::vector<std::string> AdmobLoads(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& id : sandbox().admob().loadLog())
      if (id.rfind(prefix, 0) == 0) out.push_back(id);
    return out;
  }
};

TEST_F(MediationTiersTest, Level1RetriesAfterTwoFourAndEightSecondsAndStartsOverAfterAFill) {
  // Three no-fills, a fill, then one more no-fill after the filled ad is shown.
  Start(ScriptedProfile(R"("max-fa": {"outcomes": [204, 204, 204, 0, 204]})"), Network(0), AdsConfig());
  ASSERT_TRUE(StepUntil([this] { return sandbox().max().loadRequests(AdFormat::Interstitial) >= 1; }, 120));
  EXPECT_NEAR(SecondsUntilMaxLoads(AdFormat::Interstitial, 2), 2, 0.05);
  EXPECT_NEAR(SecondsUntilMaxLoads(AdFormat::Interstitial, 3), 4, 0.05);
  EXPECT_NEAR(SecondsUntilMaxLoads(AdFormat::Interstitial, 4), 8, 0.05);
  ASSERT_TRUE(StepUntil([] { return AdsManager::AdsCoreIns()->IsFAReady(); }, 60));
  // Shown and closed, the unit loads again at once; that load fails and waits 2 s, not 16.
  AdsManager::ShowInterstitial(AdsManager::kBreakAdsPos, {});
  ASSERT_TRUE(Panel());
  ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 600));
  ASSERT_TRUE(StepUntil([this] { return sandbox().max().loadRequests(AdFormat::Interstitial) >= 5; }, 10));
  EXPECT_NEAR(SecondsUntilMaxLoads(AdFormat::Interstitial, 6), 2, 0.05);
}

TEST_F(MediationTiersTest, Level2WalksTheFloorWindowFromTheTopDown) {
  const std::string floors =
      R"("listInterstitialIds": [{"id": "admob-80", "value": 80}, {"id": "admob-10", "value": 10},
                                 {"id": "admob-40", "value": 40}, {"id": "admob-20", "value": 20}],
         "enableInterstitialFloor": true, "isPercentageAddedValue": false, "addedValue": 3, "maxJump": 2)";
  struct Case {
    const char* what;
    double maxEcpm;
    std::vector<std::string> loads;
    bool admobBeatsMax;
  } cases[] = {
      // Target 15 + 3 = 18: the window is 20, 40; 40 does not fill, 20 does.
      {"a target of 18", 15, {"admob-40", "admob-20"}, true},
      // Target 90: every floor is below it, so no ad-network load at all.
      {"a target of 90", 87, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine = std::make_unique<engine::Engine>(TestEngineOptions());
    Start(ScriptedProfile(R"("max-fa": {"ecpm": )" + std::to_string(c.maxEcpm) + R"(}, "admob-40": {"fillRate": 0})"),
          Network(1, floors), AdsConfig());
    ASSERT_TRUE(StepUntil([] { return AdsManager::AdsCoreIns()->IsFAReady(); }, 300));
    Step(60);
    EXPECT_EQ(AdmobLoads("admob-"), c.loads);
    auto* level2 = dynamic_cast<Tern_Library::NET::Ads_core::Level2AdMediation*>(AdsManager::AdsCoreIns());
    ASSERT_TRUE(level2);
    EXPECT_EQ(level2->AdmobInterIsReady(), c.admobBeatsMax);
  }
}

TEST_F(MediationTiersTest, Level3BannerFallsThroughItsThreeIdsThenWaitsTwentySeconds) {
  const std::string banners = R"("isUseCollapFloor": true, "bannerCollapIdHi": "bn-hi", "bannerCollapIdMe": "bn-me",
                                 "bannerCollapId": "bn-all", "refreshCollapTime": 30)";
  Start(ScriptedProfile(R"("bn-hi": {"fillRate": 0}, "bn-me": {"fillRate": 0}, "bn-all": {"outcomes": [3]})"),
        Network(2, banners), AdsConfig("", R"(, "banner": {"isShow": true, "isAutoShow": true})"));
  ASSERT_TRUE(StepUntil([this] { return AdmobLoads("bn-").size() >= 3; }, 300));
  const double passEnded = Now();
  EXPECT_EQ(AdmobLoads("bn-"), (std::vector<std::string>{"bn-hi", "bn-me", "bn-all"})) << "one after the other";
  ASSERT_TRUE(StepUntil([this] { return AdmobLoads("bn-").size() >= 4; }, 60 * 30));
  EXPECT_NEAR(Now() - passEnded, 20, 0.1);
  EXPECT_EQ(AdmobLoads("bn-").back(), "bn-hi") << "the next pass starts at the top";
  // The second pass fills from the id without a floor, and the strip is on screen.
  ASSERT_TRUE(StepUntil([this] { return !sandbox().banners().empty(); }, 120));
  EXPECT_EQ(AdmobLoads("bn-").back(), "bn-all");
}

TEST_F(MediationTiersTest, RemoveAdsStoredKeepsBannersAndInterstitialsAwayButNotRewardedVideos) {
  engine->prefs().SetInt("REMOVEADS", 1);
  Start(ScriptedProfile(), Network(0), AdsConfig("", R"(, "banner": {"isShow": true, "isAutoShow": true})"));
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 300));
  Step(120);
  EXPECT_TRUE(AdsManager::IAP_RemoveAds);
  EXPECT_TRUE(sandbox().banners().empty()) << "a banner that loads is not shown";
  AdsManager::ShowBanner();
  Step(10);
  EXPECT_TRUE(sandbox().banners().empty());
  AdsManager::ShowInterstitial(AdsManager::kBreakAdsPos, {});
  EXPECT_FALSE(Panel());
  bool paid = false;
  AdsManager::ShowRewardVideo("FreeMoney", [&] { paid = true; });
  EXPECT_TRUE(Panel());
  EXPECT_TRUE(StepUntil([&] { return paid; }, 600));
}

}  // namespace
}  // namespace grocer::testing
