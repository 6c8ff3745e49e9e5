// The facade's interstitial gate on mediation level 1: the per-placement rules and the shared
// interval, the break placement's exemption, remove-ads and the diagnostic switch; the caller's
// callback runs exactly once and before any ad shows; the request log stays bounded.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

// minTime 20, decrease 5 per impression; BtnSetting 60 s, BtnShop switched off.
const std::string kRules =
    R"({"pos": "BtnSetting", "isShow": true, "timeShow": 60}, {"pos": "BtnShop", "isShow": false, "timeShow": 0})";
const std::string kIntervals = R"(, "minTimeInterstitialShow": 20, "decreaseInterTPI": 5)";

class InterstitialGateTest : public AdsTest {
 protected:
  void SetUp() override {
    Start(ScriptedProfile(), Network(0), AdsConfig(kRules, kIntervals));
    ASSERT_TRUE(StepUntil([] { return AdsManager::AdsCoreIns()->IsFAReady(); }, 30));
  }
  AdsManager& ads() { return *AdsManager::Ins(); }
  void SetImpressions(int count) { engine->prefs().SetInt("Interstitial count", count); }
  /// Asks for an interstitial; returns what the overlay said, and whether the callback had run
  /// exactly once, before any ad was on screen.
  std::string Request(const std::string& pos, bool* calledFirst = nullptr) {
    int calls = 0;
    bool panelAtCall = true;
    AdsManager::ShowInterstitial(pos, [&] {
      ++calls;
      panelAtCall = Panel() != nullptr;
    });
    if (calledFirst) *calledFirst = calls == 1 && !panelAtCall;
    return AdsManager::overlayLines().back();
  }
};

TEST_F(InterstitialGateTest, TheIntervalShrinksWithImpressionsDownToTheMinimum) {
  StepFor(50);
  ASSERT_NEAR(AdsManager::PlayTime(), 50, 0.51);
  struct Case {
    int impressions;
    float sinceLastAd;
    bool allowed;
  } cases[] = {{4, 39.5f, false}, {4, 40, true}, {20, 19.5f, false}, {20, 20, true}, {0, 59.5f, false}, {0, 60, true}};
  for (const Case& c : cases) {
    SetImpressions(c.impressions);
    ads().lastTime = AdsManager::PlayTime() - c.sinceLastAd;
    EXPECT_EQ(AdsManager::IsCanShowInterstitial("BtnSetting"), c.allowed)
        << c.impressions << " impressions, " << c.sinceLastAd << " s since the last ad";
  }
}

TEST_F(InterstitialGateTest, EachRequestCallsBackOnceBeforeAnyAdAndShowsOnlyWhatTheRulesAllow) {
  SetImpressions(4);  // an interval of 40 s
  StepFor(30);
  bool first = false;
  EXPECT_EQ(Request("BtnSetting", &first), "Request BtnSetting => Delta time: 30 < Interval: 40");
  EXPECT_TRUE(first);
  EXPECT_EQ(Request("BtnShop", &first), "Request BtnShop => Struct ads ignore");
  EXPECT_TRUE(first);
  EXPECT_EQ(Request("NoSuchPlacement", &first), "Request NoSuchPlacement => Struct ads ignore");
  EXPECT_TRUE(first);
  EXPECT_FALSE(Panel());

  StepFor(10);
  EXPECT_EQ(Request("BtnSetting", &first), "Request BtnSetting => Success request");
  EXPECT_TRUE(first) << "the caller goes on before the ad covers the screen";
  EXPECT_TRUE(Panel());
  EXPECT_EQ(AdsManager::LastInterstitialPos, "BtnSetting");
  ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 300));
  Step(3);
  EXPECT_NEAR(ads().lastTime, AdsManager::PlayTime(), 0.51) << "closing the ad starts the interval again";
  EXPECT_EQ(AdsManager::Stats().interstitialsShown, 1);
  EXPECT_EQ(AdsManager::GetInterstitialCount(), 5) << "its paid impression was counted";

  // The break interstitial needs no rule and ignores the interval.
  ASSERT_TRUE(StepUntil([] { return AdsManager::AdsCoreIns()->IsFAReady(); }, 30));
  EXPECT_FALSE(AdsManager::IsCanShowInterstitial("BtnSetting"));
  EXPECT_EQ(Request(AdsManager::kBreakAdsPos, &first), "Request tern_break_ads => Success request");
  EXPECT_TRUE(first);
  EXPECT_TRUE(Panel());
}

TEST_F(InterstitialGateTest, RemoveAdsAndTheDiagnosticSwitchTurnInterstitialsOffButNotTheCallback) {
  StepFor(70);
  bool first = false;
  AdsManager::ignoreInterstitial = true;
  EXPECT_EQ(Request("BtnSetting", &first), "Request BtnSetting => Ignore by script editor");
  EXPECT_TRUE(first);
  AdsManager::ignoreInterstitial = false;

  AdsManager::PurchaseRemoveAds();
  EXPECT_EQ(Request("BtnSetting", &first), "Request BtnSetting => Set off");
  EXPECT_TRUE(first);
  EXPECT_FALSE(AdsManager::IsCanShowInterstitial("BtnSetting"));
  EXPECT_FALSE(Panel());
  EXPECT_EQ(engine->prefs().GetInt("REMOVEADS"), 1);

  // Rewarded videos still play.
  ASSERT_TRUE(AdsManager::IsRewardedReady());
  bool paid = false;
  AdsManager::ShowRewardVideo("FreeMoney", [&] { paid = true; });
  EXPECT_TRUE(StepUntil([&] { return paid; }, 300));
}

TEST(InterstitialGateWithoutTier, RequestsCallBackAndNothingElseRuns) {
  // No facade at all, as in a game test: the request still calls back, nothing else happens.
  int calls = 0;
  Tern_Library::NET::AdsManager::ClearRequests();
  Tern_Library::NET::AdsManager::ShowInterstitial("BtnSetting", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Tern_Library::NET::AdsManager::IsRewardedReady());
  Tern_Library::NET::AdsManager::ShowRewardVideo("X2Time", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tern_Library::NET::AdsManager::overlayLines().back(), "Request BtnSetting => Set off");
}

TEST(InterstitialRequestLog, KeepsOnlyTheLatestRequests) {
  using Tern_Library::NET::AdsManager;
  AdsManager::ClearRequests();
  for (int i = 0; i < 10000; ++i) AdsManager::ShowInterstitial("ClickItem" + std::to_string(i), {});
  const auto& log = AdsManager::interstitialRequests();
  EXPECT_LE(log.size(), 32u);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "ClickItem9999");
  EXPECT_LE(AdsManager::overlayLines().size(), 64u);
  AdsManager::ClearRequests();
}

}  // namespace
}  // namespace grocer::testing
