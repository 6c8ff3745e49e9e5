// Bad ads and network documents, as a careless operator or a broken fetch would send them: each
// leaves the ads off or on safe values, says so in exactly one log line, and never crashes.
#include <gtest/gtest.h>

#include "src/tern_library/ads/BreakAdsInterstitial.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

using Tern_Library::NET::NetworkInfor;
using Tern_Library::NET::StructAdsConfig;

// Starts the ads from broken JSON and checks both what is logged and what still plays. The table
// test gives each case a new engine, collects the warnings of its start, then tries an
// interstitial and asks for rewarded readiness. The second test calls the parsers directly and
// reads back the values they put in place of unusable ones. The shared rule sets no waiting time
// of its own, so an expected interstitial is not held back by its placement.
const std::string kRule = R"({"pos": "BtnSetting", "isShow": true, "timeShow": 0})";

class AdsDocumentsTest : public AdsTest {
 protected:
  /// A fresh engine and facade with these documents; the warnings they caused.
  std::vector<std::string> StartWith(const std::string& network, const std::string& ads) {
    // A new engine per case keeps the loads and panels of the previous one from answering for this
    // one. The capture begins after it is built, so only warnings from the start and the first
    // second count.
    engine = std::make_unique<engine::Engine>(TestEngineOptions());
    WarningCapture log;
    Start(ScriptedProfile(), network, ads);
    // Sixty frames let the zero-latency loads finish and give late warnings time to join the
    // count.
    StepFor(1);
    return log.lines;
  }
  bool InterstitialShows() {
    // The panel is looked up without stepping a frame, so only an ad shown by the call itself
    // counts. The three seconds afterwards outlast the one-second interstitial, leaving the screen
    // free for the next check.
    AdsManager::ShowInterstitial("BtnSetting", {});
    const bool shown = Panel() != nullptr;
    StepFor(3);
    return shown;
  }
};

TEST_F(AdsDocumentsTest, EachBadDocumentIsOneLogLineAndAdsStayOffOrSafe) {
  struct Case {
    const char* what;
    std::string network, ads;
    const char* logSays;
    // Interstitials need both documents, rewarded videos only the network one: garbage ads leave
    // rewarded on, a garbage network turns both off, and a missing idRW costs only rewarded.
    bool interstitials, rewarded;
  } cases[] = {
      {"garbage ads document", Network(0), "{not json", "ads_config: not JSON", false, true},
      {"empty ads document", Network(0), "  ", "ads_config: empty", false, true},
      {"ads document of the wrong shape", Network(0), "[1, 2]", "ads_config: not a JSON object", false, true},
      {"wrong types", Network(0), AdsConfig(kRule, R"(, "minTimeInterstitialShow": "soon")"), "expected a number", true,
       true},
      {"negative intervals", Network(0),
       AdsConfig(R"({"pos": "BtnSetting", "isShow": true, "timeShow": -30})", R"(, "minTimeInterstitialShow": -5)"),
       "minTimeInterstitialShow -5 is negative", true, true},
      {"a break ad of no time", Network(0), AdsConfig(kRule, R"(, "breakAd": {"isUse": true, "timeShow": 0})"),
       "break ads are off", true, true},
      {"garbage network document", "\x01\x02 nope", AdsConfig(kRule), "dataNetwork: not JSON", false, false},
      {"unknown tier", Network(7), AdsConfig(kRule), "mediation tier 7", false, false},
      {"missing units",
       R"({"typeMediation": 0, "maxInforIns": {"maxSDKKey": "key", "idFA": "max-fa", "idOA": "max-oa", "idBN": "max-bn"}})",
       AdsConfig(kRule), "no unit for maxInforIns.idRW", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = StartWith(c.network, c.ads);
    // Must be fatal, because the next line reads lines[0]. The message handles an empty list
    // itself.
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines[0] + " / " + lines.back());
    EXPECT_NE(lines[0].find(c.logSays), std::string::npos) << lines[0];
    EXPECT_EQ(InterstitialShows(), c.interstitials);
    EXPECT_EQ(AdsManager::IsRewardedReady(), c.rewarded);
  }
}

TEST(AdsDocuments, SafeValuesReplaceTheOnesThatCannotBeMeant) {
  const auto config = StructAdsConfig::Parse(
      R"({"minTimeInterstitialShow": -1, "decreaseInterTPI": -2, "banner": {"pos": 9},
          "interstitial": [{"pos": "A", "isShow": true, "timeShow": -3}],
          "breakAd": {"isUse": true, "timeShow": 60, "notiBeforeBreakAd": 90}})");
  EXPECT_EQ(config.minTimeInterstitialShow, 0);
  EXPECT_EQ(config.decreaseInterTPI, 0);
  EXPECT_EQ(config.interstitial.at(0).timeShow, 0);
  EXPECT_EQ(config.banner.pos, Tern_Library::NET::BannerPosition::BottomCenter);
  EXPECT_TRUE(config.breakAd.isUse);
  // The warning time is capped at the countdown: 90 with a timeShow of 60 becomes 60.
  EXPECT_EQ(config.breakAd.notiBeforeBreakAd, 60) << "the warning cannot come before the countdown starts";
  const auto network = NetworkInfor::Parse(
      R"({"typeMediation": 2, "admobInforIns": {"refreshCollapTime": -4}, "nativeInforsIns": {"timeDestroy": -1}})");
  EXPECT_EQ(network.admobInforIns.refreshCollapTime, 0);
  EXPECT_EQ(network.nativeInforsIns.timeDestroy, 0);
  // A missing key keeps its default; a clean document logs nothing.
  WarningCapture log;
  // The capture starts after the bad parses above, so it sees only this one.
  const auto defaults = StructAdsConfig::Parse(R"({"isEnableInterstitial": true})");
  EXPECT_TRUE(defaults.isEnableInterstitial);
  EXPECT_FALSE(defaults.banner.isShow);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace grocer::testing
