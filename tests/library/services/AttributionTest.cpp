// The attribution step and the analytics glue: the source wait, the variant chosen by source,
// the drops and parameters of ad impressions, revenue forwarding by SDK generation, and events
// held back until the service platform is checked.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/net/HttpService.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/scene/Scene.h"
#include "sdk/analytics/AnalyticsService.h"
#include "src/tern_library/services/AdjustManager.h"
#include "src/tern_library/services/AdjustWrapper.h"
#include "src/tern_library/services/FirebaseEvent.h"
#include "src/tern_library/services/RemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

using namespace Tern_Library::NET;
using grocer::testing::LoopbackServer;

namespace {

// Each test boots an engine whose attribution profile, platform status and configuration address
// are fixed in advance, then drives the manual clock until the attribution step reports
// completion. RemoteConfig and AdjustManager sit on one scene node, as the source found by the
// second decides which documents the first hands on. Results are read back from the engine's
// sandbox services: user properties, the analytics journal, and the recorded ad revenue and
// events. The configuration events and the ads facade are static, so they outlive an engine and
// have to be emptied between tests.
class AttributionTest : public ::testing::Test {
 protected:
  ~AttributionTest() override {
    // The engine goes first, so its components are gone before the static listeners they may call
    // are cleared. Callbacks left behind would carry references to a finished test's locals into
    // the next one.
    engine_.reset();
    RemoteConfig::OnFetchComplete.RemoveAllListeners();
    RemoteConfig::OnAllJsonsComplete.RemoveAllListeners();
    RemoteConfig::adsFacade = {};
    AdjustManager::OnNetworkReady.RemoveAllListeners();
  }

  void Boot(const char* attribution, const std::string& url = {},
            sdk::DependencyStatus platform = sdk::DependencyStatus::Available) {
    // Assigning over a live engine would destroy the old one after the new one is built, so tests
    // that boot in a loop reset engine_ at the end of each round.
    engine_ = std::make_unique<engine::Engine>(grocer::testing::TestEngineOptions());
    // The profile text must be one that Parse accepts, since its result is dereferenced directly.
    // The services are set up before the components exist, so these never see default settings.
    sdk::AttributionService::Of(*engine_).SetProfile(*sdk::AttributionProfile::Parse(attribution));
    sdk::ServicePlatform::Of(*engine_).SetProfile({platform, 0.1});
    sdk::RemoteConfigService::Of(*engine_).SetSettings({url, 10});
    // No frame is stepped here. A test can therefore still install callbacks or log events before
    // the components take their first step.
    auto* node = engine_->scenes().active().CreateNode("Services");
    rc_ = node->AddComponent<RemoteConfig>();
    adjust_ = node->AddComponent<AdjustManager>();
  }
  // Steps until the attribution step completed, letting HTTP exchanges finish in real time.
  void StepUntilComplete() {
    // At most 1200 steps, 20 s of game time at 60 steps a second, which leaves room for the 7 s
    // source wait and the fetch after it.
    for (int i = 0; i < 60 * 20 && !adjust_->completed; ++i) {
      // The manual clock runs far faster than a real HTTP exchange, so pending workers are awaited
      // before each step; otherwise the game time could run out before the server answers.
      engine::HttpService::Of(*engine_).WaitForWorkers(15);
      engine_->Step();
    }
    // A fatal assertion returns from this helper alone; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(adjust_->completed);
  }
  sdk::AnalyticsService& analytics() { return sdk::AnalyticsService::Of(*engine_); }
  // The committed rows' names and parameter texts.
  std::vector<std::pair<std::string, std::string>> Rows() {
    // Events collect in a buffer first, and the journal holds just the committed ones, so without
    // the flush recent events would be absent from the rows.
    analytics().Flush();
    std::vector<std::pair<std::string, std::string>> rows;
    auto& journal = analytics().journal();
    for (const auto& e : journal.Unsent(1000)) rows.emplace_back(e.name, e.params);
    return rows;
  }

  // The engine owns the scene and with it both components. The two raw pointers below are valid
  // from Boot until engine_ is reset.
  std::unique_ptr<engine::Engine> engine_;
  RemoteConfig* rc_ = nullptr;
  AdjustManager* adjust_ = nullptr;
};

TEST(AdjustManagerNames, NetworkNamesBecomeSourceOrders) {
  struct Case {
    const char* raw;
    const char* converted;
    int order;
  };
  // The table fixes the conversion: lower case, spaces to underscores, brackets dropped, one
  // leading digit removed and a cut at 30 characters, so the 40-letter name loses its last ten. An
  // order of -1 means no known source, which is also the result for an empty name.
  const Case cases[] = {
      {"1Google Ads ACI", "google_ads_aci", 0},
      {"Some Net (Rewarded)", "some_net_rewarded", -1},
      {"AppLovin google mix", "applovin_google_mix", 0},  // "google" is tested first
      {"AppLovin", "applovin", 1},
      {"Mintegral", "mintegral", 2},
      {"mtg rewarded", "mtg_rewarded", 2},
      {"Unity Ads", "unity_ads", 3},
      {"Organic", "organic", -1},
      {"", "", -1},
      {"abcdefghijabcdefghijabcdefghijabcdefghij", "abcdefghijabcdefghijabcdefghij", -1},
      {"12 Net\xc3\xa9", "2_net", -1},  // one leading digit only; no letters outside ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(AdjustManager::ConvertString(c.raw), c.converted);
    // The order is looked up from the converted name, so the matching works on lower-case text:
    // "mtg_rewarded" and "mintegral" both give 2.
    EXPECT_EQ(AdjustManager::SourceOrderOf(AdjustManager::ConvertString(c.raw)), c.order);
  }
}

TEST_F(AttributionTest, TheSourceWaitEndsAtSevenSecondsWithoutAnAnswerAndAtOnceWithOne) {
  struct Case {
    const char* profile;
    const char* network;
    double decidedAt;
  };
  // The number after @ is the game time at which the answer arrives. With "never" the wait runs
  // out at 7 s and the name becomes "time_out".
  for (const Case c :
       {Case{"never", "time_out", 7}, Case{"AppLovin@1.5", "applovin", 1.5}, Case{"Organic@0", "organic", 0}}) {
    SCOPED_TRACE(c.profile);
    Boot(c.profile);
    // The limit of 600 steps is 10 s, safely past the 7 s wait, so a late decision shows up as a
    // wrong time rather than as an endless loop.
    engine_->StepUntil([&] { return !adjust_->NetworkName.empty(); }, 60 * 10);
    EXPECT_EQ(adjust_->NetworkName, c.network);
    // Time moves in whole frames, so the decision may be seen up to three frames (0.05 s) away
    // from the nominal moment.
    EXPECT_NEAR(engine_->time().time(), c.decidedAt, 3.0 / 60);
    StepUntilComplete();
    const auto* property = analytics().userProperties().Find("tern_network");
    ASSERT_TRUE(property);
    EXPECT_EQ(property->AsString(), c.network);
    EXPECT_TRUE(rc_->isDataFetched);
    // The expected times count from the engine's start, so every case needs a new engine whose
    // clock begins at zero.
    engine_.reset();
  }
}

TEST_F(AttributionTest, TheSourcesVariantReplacesTheGenericDocumentsWhereItHasOne) {
  LoopbackServer server;
  // The AppLovin variant has an ads document but an empty custom one, and an empty variant must
  // leave the generic document in place. Google has both; Organic and a timed-out source have no
  // variant to look for.
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ads_config": "generic ads", "custom_config": "generic custom",
      "ads_config_applovin": "applovin ads", "custom_config_applovin": "",
      "ads_config_google": "google ads", "custom_config_google": "google custom"})",
                    "application/json");
  });
  server.Start();
  struct Case {
    const char* profile;
    const char* ads;
    const char* custom;
  };
  for (const Case c :
       {Case{"AppLovin", "applovin ads", "generic custom"}, Case{"Google Ads ACI", "google ads", "google custom"},
        Case{"Organic", "generic ads", "generic custom"}, Case{"never", "generic ads", "generic custom"}}) {
    SCOPED_TRACE(c.profile);
    Boot(c.profile, server.Url("/config"));
    std::vector<std::string> calls;
    // The callbacks are set after Boot and before the first step, and they write into this round's
    // vector.
    RemoteConfig::adsFacade.InitDataNetwork = [&](const std::string&) { calls.push_back("network"); };
    RemoteConfig::adsFacade.InitAdsConfig = [&](const std::string& doc) { calls.push_back("ads " + doc); };
    RemoteConfig::adsFacade.InitMediation = [&] { calls.push_back("mediation"); };
    const int listener = RemoteConfig::OnFetchComplete.AddListener([&] { calls.push_back("complete"); });
    StepUntilComplete();
    EXPECT_EQ(rc_->custom_config, c.custom);
    // Comparing the whole list checks the order as well as the count: the network data comes
    // first, mediation starts after it has its ads document, and listeners hear of completion
    // last, once each.
    EXPECT_EQ(calls, (std::vector<std::string>{"network", std::string("ads ") + c.ads, "mediation", "complete"}));
    // The event is static, so a listener left here would run in the next round and write to a
    // vector that no longer exists.
    RemoteConfig::OnFetchComplete.RemoveListener(listener);
    engine_.reset();
  }
}

TEST_F(AttributionTest, WithoutThePlatformEventsAreDroppedAndStartUpStillCompletes) {
  grocer::testing::LogCapture log;
  Boot("Organic", {}, sdk::DependencyStatus::UnavailableMissing);
  // Logged before the first step, so the platform check has not run yet and the event has to be
  // held. When the check ends in UnavailableMissing it must be dropped, not committed.
  FirebaseEvent::LogEvent("before_check");
  StepUntilComplete();
  FirebaseEvent::LogEvent("after_check");
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(rc_->isDataFetched);
}

TEST_F(AttributionTest, AdImpressionsAreReportedUpToPointThreeWithASource) {
  Boot("Organic");
  StepUntilComplete();
  struct Case {
    double revenue;
    const char* source;
    bool reported;
  };
  // The limit itself still counts: 0.3 is reported and 0.35 is not. The third case has an
  // acceptable revenue but no source, which is enough to drop it.
  for (const Case c : {Case{0.35, "AdMob", false}, Case{0.3, "AdMob", true}, Case{0.01, "", false}}) {
    SCOPED_TRACE(c.revenue);
    // Both counters grow over the rounds, so each case compares against the values taken just
    // before its call.
    const size_t before = sdk::AttributionService::Of(*engine_).adRevenue().size();
    const int impressions = FirebaseEvent::EventCounts()["tern_ad_impression_banner"];
    FirebaseEvent::LogEventAdImpression("admob_sdk", "", "", "BANNER", c.revenue, "USD", c.source);
    EXPECT_EQ(FirebaseEvent::EventCounts()["tern_ad_impression_banner"], impressions + (c.reported ? 1 : 0));
    EXPECT_EQ(sdk::AttributionService::Of(*engine_).adRevenue().size(), before + (c.reported ? 1 : 0));
  }
  FirebaseEvent::LogEventAdImpressionPos("applovin_max_sdk", "unit-1", "inter-place", "INTER", 0.02, "USD", "AppLovin",
                                         "btn_shop", 4);
  const auto rows = Rows();
  // A reported impression writes two rows, the general one and one named after the ad format. The
  // 0.3 banner and this interstitial give four.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[rows.size() - 2].first, "ad_impression");
  // The count 4 is written as text while the revenue stays a number. The placement is absent from
  // this row and appears in the attribution record checked below.
  EXPECT_EQ(rows[rows.size() - 2].second,
            R"({"ad_platform":"applovin_max_sdk","ad_unit_name":"unit-1","ad_format":"INTER","value":0.02,)"
            R"("currency":"USD","ad_source":"AppLovin","tern_ads_pos":"btn_shop","tern_ads_count":"4"})");
  EXPECT_EQ(rows.back(),
            (std::pair<std::string, std::string>{"tern_ad_impression_inter", R"({"tern_ads_pos":"btn_shop"})"}));
  const auto& revenue = sdk::AttributionService::Of(*engine_).adRevenue().back();
  EXPECT_EQ(revenue.source, "applovin_max_sdk");
  EXPECT_EQ(revenue.network, "AppLovin");
  EXPECT_EQ(revenue.placement, "inter-place");
}

TEST_F(AttributionTest, RevenueReachesOnlyTheSdkGenerationTheSettingsName) {
  struct Case {
    int settingsVersion;
    sdk::AttributionGeneration sdkGeneration;
    bool tracked;
  };
  // Settings version 1 goes with V5 and 0 with V4. The third case has an SDK of the other
  // generation and the fourth has none, so neither revenue call may leave a trace.
  for (const Case c :
       {Case{1, sdk::AttributionGeneration::V5, true}, Case{0, sdk::AttributionGeneration::V4, true},
        Case{0, sdk::AttributionGeneration::V5, false}, Case{1, sdk::AttributionGeneration::None, false}}) {
    SCOPED_TRACE(c.settingsVersion);
    Boot("Organic");
    engine_->assets().Override(
        "resources/Configs SO.json",
        R"({"adjustVersion": )" + std::to_string(c.settingsVersion) + R"(, "adjustEventIAPAndroid": "tok123"})");
    // Changing a copy of the current profile keeps what Boot parsed and replaces the generation
    // alone.
    auto profile = sdk::AttributionService::Of(*engine_).profile();
    profile.generation = c.sdkGeneration;
    sdk::AttributionService::Of(*engine_).SetProfile(profile);
    // No step follows these calls, so the wrapper must forward revenue at once rather than on a
    // later frame.
    AdjustWrapper::TrackAdRevenue("admob_sdk", 0.01, "USD", "AdMob", "", "");
    AdjustWrapper::TrackIAPRevenue(1.99, "EUR");
    const auto& sdkSide = sdk::AttributionService::Of(*engine_);
    EXPECT_EQ(sdkSide.adRevenue().size(), c.tracked ? 1u : 0u);
    // Fatal, because the first event is read by index below.
    ASSERT_EQ(sdkSide.events().size(), c.tracked ? 1u : 0u);
    if (c.tracked) {
      EXPECT_EQ(sdkSide.events()[0].token, "tok123");
      EXPECT_EQ(sdkSide.events()[0].currency, "EUR");
    }
    engine_.reset();
  }
}

TEST_F(AttributionTest, PausingCommitsTheBufferedEvents) {
  Boot("Organic");
  StepUntilComplete();
  FirebaseEvent::LogEvent("shop_start", FirebaseEvent::Parameter("location", "cash"));
  EXPECT_EQ(analytics().buffered(), 1u);
  // Again no frame is stepped: the pause itself has to commit, since a paused application may
  // never get another frame.
  engine_->SetPaused(true);
  EXPECT_EQ(analytics().buffered(), 0u);
  EXPECT_EQ(analytics().journal().UnsentCount(), 1);
}

}  // namespace
