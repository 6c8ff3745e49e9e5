// What the ads facade and the services do for each other once the program connects them: ad
// events and paid impressions become analytics events with their parameters and revenue records
// at attribution, and coming back from the review sheet shows no app-open ad.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionService.h"
#include "sdk/remoteconfig/ServicePlatform.h"
#include "src/tern_library/ads/AdsServicesLink.h"
#include "src/tern_library/services/AppReviewAndroid.h"
#include "src/tern_library/services/RemoteConfig.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

using Tern_Library::NET::AdsServicesLink;
using Tern_Library::NET::RemoteConfig;
using Row = std::pair<std::string, std::string>;

// Runs the ads facade with the services link connected and reads the results from the analytics
// journal and the attribution records. SetUp connects the link, starts the ads, waits for a
// rewarded video and notes how many rows the journal already holds. Each journal test then shows
// an ad and compares only the rows added since. The last test uses no rows: it pauses and resumes
// the engine and watches for a panel.
class AdsServicesLinkTest : public AdsTest {
 protected:
  void SetUp() override {
    sdk::ServicePlatform::Of(*engine).SetProfile({sdk::DependencyStatus::Available, 0});
    engine->scenes().active().CreateNode("Services")->AddComponent<RemoteConfig>();
    // Connected before the ads start, so the link is in place before the first ad event.
    AdsServicesLink::Connect();
    // With isAutoShow off, no banner impression mixes with the rewarded rows; the banner test asks
    // for its own.
    Start(ScriptedProfile(), Network(0),
          AdsConfig("", R"(, "banner": {"isShow": true, "isAutoShow": false}, "openApp": {"isShowWhenResume": true})"));
    ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 300));
    seen_ = Rows().size();
  }
  void TearDown() override { AdsServicesLink::Disconnect(); }

  /// The journal's rows (name, parameters) logged since the last call.
  std::vector<Row> NewRows() {
    // Rows are told apart by position: with 3 seen and 8 now, the last 5 are new. This needs
    // earlier rows to stay unsent, since a journal shorter than seen_ would put the start past the
    // end.
    auto all = Rows();
    std::vector<Row> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  static std::string ParamsOf(const std::vector<Row>& rows, const std::string& name) {
    for (const auto& [n, params] : rows)
      if (n == name) return params;
    // The marker makes a missing event differ from one logged without parameters, which reads
    // "{}".
    return "<no " + name + ">";
  }

 private:
  std::vector<Row> Rows() {
    auto& analytics = sdk::AnalyticsService::Of(*engine);
    analytics.Flush();
    std::vector<Row> rows;
    for (const auto& e : analytics.journal().Unsent(100000)) rows.emplace_back(e.name, e.params);
    return rows;
  }
  size_t seen_ = 0;
};

TEST_F(AdsServicesLinkTest, AWatchedRewardedVideoSendsItsEventsAndItsImpressionWithThePlacement) {
  bool paid = false;
  AdsManager::ShowRewardVideo("X2Time", [&] { paid = true; });
  ASSERT_TRUE(StepUntil([&] { return paid; }, 600));
  // Ten more frames leave room for anything logged after the payment.
  Step(10);
  const auto rows = NewRows();
  std::vector<std::string> names;
  for (const auto& [name, params] : rows) names.push_back(name);
  const std::vector<std::string> expected = {"tern_rw_show_ready", "tern_rw_show", "ad_impression",
                                             "tern_ad_impression_rewarded", "tern_rw_finish"};
  // Comparing whole lists checks the order too, and fails on an extra or repeated event.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ParamsOf(rows, "tern_rw_show"), R"({"tern_ads_pos":"X2Time"})");
  // The value is the scripted ecpm of 10 divided by a thousand impressions, 0.01. The text must
  // match exactly, including the order of keys.
  EXPECT_EQ(ParamsOf(rows, "ad_impression"),
            R"({"ad_platform":"applovin_max_sdk","ad_unit_name":"max-rw","ad_format":"REWARDED","value":0.01,)"
            R"("currency":"USD","ad_source":"Test Net","tern_ads_pos":"X2Time","tern_ads_count":"1"})");
  EXPECT_EQ(ParamsOf(rows, "tern_ad_impression_rewarded"), R"({"tern_ads_pos":"X2Time"})");
  const auto& revenue = sdk::AttributionService::Of(*engine).adRevenue();
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0].source, "applovin_max_sdk");
  EXPECT_EQ(revenue[0].network, "Test Net");
}

TEST_F(AdsServicesLinkTest, ABannerImpressionCarriesNoPlacement) {
  AdsManager::ShowBanner();
  ASSERT_TRUE(StepUntil([this] { return !sandbox().banners().empty(); }, 300));
  Step(10);
  const auto rows = NewRows();
  EXPECT_EQ(ParamsOf(rows, "ad_impression"),
            R"({"ad_platform":"applovin_max_sdk","ad_unit_name":"max-bn","ad_format":"BANNER","value":0.01,)"
            R"("currency":"USD","ad_source":"Test Net"})");
  EXPECT_EQ(ParamsOf(rows, "tern_ad_impression_banner"), "{}");
  EXPECT_EQ(sdk::AttributionService::Of(*engine).adRevenue().size(), 1u);
}

TEST_F(AdsServicesLinkTest, BackFromTheReviewSheetNoAppOpenAdShowsButTheNextResumeShowsOne) {
  const auto resume = [this] {
    engine->SetPaused(true);
    engine->SetPaused(false);
    Step(5);
  };
  resume();  // the first resume is the start itself
  // The ad must be loaded first, or the missing panel below would prove nothing about the review
  // sheet.
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsOpenAppReady(); }, 300));
  Tern_Library::IAR::AppReviewAndroid::ShowReview();
  EXPECT_EQ(AdsManager::OpenAdAction, Tern_Library::NET::EOAAction::RATE);
  resume();
  EXPECT_FALSE(Panel());
  // The first resume uses up the RATE mark and resets it to NONE, which is why the second one
  // shows the ad.
  EXPECT_EQ(AdsManager::OpenAdAction, Tern_Library::NET::EOAAction::NONE);
  resume();
  EXPECT_TRUE(Panel()) << "an ordinary resume shows the app-open ad";
}

}  // namespace
}  // namespace grocer::testing
