// The break interstitial's countdown with its warning, on real time and held by its pause; the
// reward button's two looks following the rewarded unit; the app-open ad at start within its
// wait, with the game clock stopped while it shows.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "src/tern_library/ads/BreakAdsInterstitial.h"
#include "src/tern_library/ads/CheckReadyRewardBtn.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

using Tern_Library::NET::BreakAdsInterstitial;
using Tern_Library::NET::CheckReadyRewardBtn;

// Times ad behaviour frame by frame: when the break ad warns and shows, how soon a reward button
// changes its look, and whether a slow app-open ad is dropped. The tests script load times in the
// sandbox, step until something is seen or a frame limit runs out, then compare clocks. Real time
// is read from the unscaled clock, because the game clock is stopped on purpose in one test and by
// the ad itself in another.
class BreakAdsAndButtonsTest : public AdsTest {
 protected:
  double RealNow() { return engine->time().unscaledTime(); }
  std::string PanelTitle() {
    // Gives an empty string when the panel, its title or the label is missing, so it can be polled
    // on every frame.
    engine::SceneNode* title = Panel() ? Panel()->Find("Title") : nullptr;
    auto* label = title ? title->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "";
  }
};

TEST_F(BreakAdsAndButtonsTest, TheBreakAdWarnsFiveSecondsAheadCountsRealTimeAndHoldsWhilePaused) {
  Start(ScriptedProfile(), Network(0),
        AdsConfig("", R"(, "breakAd": {"isUse": true, "timeShow": 120, "notiBeforeBreakAd": 5})"));
  std::optional<double> warnedAt;
  int warnedWith = 0;
  // The listener holds references to locals, so it must not outlive this test body.
  const int listener = BreakAdsInterstitial::OnBreakAdsFAComing.AddListener([&](int left) {
    warnedAt = RealNow();
    warnedWith = left;
  });
  const double start = RealNow();
  // The game clock stands still (a panel is open); the countdown goes on regardless.
  engine->time().SetTimeScale(0);
  StepFor(50);
  BreakAdsInterstitial::Ins()->SetIsPause(true);
  StepFor(10);
  BreakAdsInterstitial::Ins()->SetIsPause(false);
  // By now 50 s are counted and 10 s were paused. The warning is due 65 s from here and the ad 70
  // s, well inside the 120 s limit.
  ASSERT_TRUE(StepUntil([this] { return Panel() != nullptr; }, 60 * 120));
  const double shownAt = RealNow() - start;
  BreakAdsInterstitial::OnBreakAdsFAComing.RemoveListener(listener);
  ASSERT_TRUE(warnedAt);
  EXPECT_EQ(warnedWith, 5);
  EXPECT_NEAR(*warnedAt - start, 125, 0.2) << "115 s of counting and 10 s paused";
  EXPECT_NEAR(shownAt, 130, 0.2);
  EXPECT_EQ(AdsManager::LastInterstitialPos, AdsManager::kBreakAdsPos);
  EXPECT_TRUE(BreakAdsInterstitial::Ins()->counting()) << "showing the ad starts the next countdown";

  // With remove-ads the running countdown ends without an ad and none starts again.
  ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 60 * 10));
  AdsManager::PurchaseRemoveAds();
  // Longer than the 120 s countdown already running, so that one must run out in this stretch
  // without showing a panel.
  StepFor(130);
  EXPECT_FALSE(Panel());
  BreakAdsInterstitial::Ins()->WaitToShow();
  EXPECT_FALSE(BreakAdsInterstitial::Ins()->counting());
  engine->time().SetTimeScale(1);
}

TEST_F(BreakAdsAndButtonsTest, ARewardButtonShowsItsReadyLookWithinAPollOfTheVideoLoading) {
  Start(ScriptedProfile(R"("max-rw": {"latencySeconds": 3})"), Network(0), AdsConfig());
  engine::Scene& scene = engine->scenes().active();
  engine::SceneNode* button = scene.CreateNode("BtnFreeCash");
  engine::SceneNode* ready = scene.CreateNode("Ready", button);
  engine::SceneNode* notReady = scene.CreateNode("Loading", button);
  // The button stays inactive until both looks are assigned, so the watcher does not start without
  // them.
  button->SetActive(false);
  auto* watcher = button->AddComponent<CheckReadyRewardBtn>();
  watcher->readyLook = ready;
  watcher->notReadyLook = notReady;
  button->SetActive(true);
  Step();
  EXPECT_FALSE(watcher->showsReady());
  EXPECT_FALSE(ready->activeSelf());
  EXPECT_TRUE(notReady->activeSelf());
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 60 * 10));
  const double loadedAt = RealNow();
  ASSERT_TRUE(StepUntil([&] { return watcher->showsReady(); }, 60));
  // One poll interval is allowed, plus two frames of slack.
  EXPECT_LE(RealNow() - loadedAt, watcher->refreshTime + 2.0 / 60);
  EXPECT_TRUE(ready->activeSelf());
  EXPECT_FALSE(notReady->activeSelf());
  // The video is used up by showing it: back to the not-ready look.
  AdsManager::ShowRewardVideo("FreeMoney", {});
  // The replacement video also needs 3 s to load, longer than the 60 frames allowed here, so it
  // cannot hide the not-ready look.
  ASSERT_TRUE(StepUntil([&] { return !watcher->showsReady(); }, 60));
  EXPECT_TRUE(notReady->activeSelf());
}

TEST_F(BreakAdsAndButtonsTest, TheAppOpenAdAtStartShowsOnlyWhenItLoadsWithinItsWait) {
  struct Case {
    double latency;
    // The wait is 5 s: a load of 2 s makes it, one of 6 s comes too late.
    bool shown;
  } cases[] = {{2, true}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latency);
    engine = std::make_unique<engine::Engine>(TestEngineOptions());
    // The override goes in before Start, so the facade starts with this wait and unit id.
    engine->assets().Override("resources/Configs SO.json",
                              R"({"useAppOpenAdmob": true, "ignoreAppOpenFirstTime": false, "waitAppOpenTimer": 5,
                                  "appOpenIdAdmobAndroid": "admob-oa"})");
    Start(ScriptedProfile(R"("admob-oa": {"latencySeconds": )" + std::to_string(c.latency) + "}"), Network(0),
          AdsConfig());
    // Eight seconds of frames run past the 6 s load, so an ad wrongly shown late would be caught.
    // Checking the title keeps another kind of ad from passing.
    const bool appeared = StepUntil([this] { return PanelTitle() == "App-open ad"; }, 60 * 8);
    EXPECT_EQ(appeared, c.shown);
    if (!appeared) continue;
    EXPECT_EQ(engine->time().timeScale(), 0) << "the game waits under the ad";
    ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 60 * 10));
    Step(2);
    EXPECT_EQ(engine->time().timeScale(), 1);
  }
}

}  // namespace
}  // namespace grocer::testing
