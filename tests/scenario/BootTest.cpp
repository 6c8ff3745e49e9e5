// The program's start as a player meets it: the splash applies the saved switches before the
// store is shown, waits five seconds and for the configuration's data, then the gameplay scene
// comes; and a fresh install played headless by the built-in player finishes the tutorial on
// its first day and plays on into the second with the books balanced; a tuning value served by
// the remote configuration is the one a fresh game starts with, and the run's events reach the
// collector the analytics flag names.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/prefs/PrefStore.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/coordinator/GameSetup.h"
#include "src/core/Splash.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace Game::Scripts;

class BootTest : public grocer::testing::EngineTest {
 protected:
  ~BootTest() override {
    Splash::isDataFetched = [] { return true; };
  }

  /// Game seconds from the start until the gameplay scene runs.
  double SecondsToGameplay() {
    RegisterGameComponents();
    EXPECT_TRUE(engine->scenes().LoadSceneNow(BootSceneName()));
    EXPECT_EQ(GameManager::instance, nullptr) << "the splash comes first";
    EXPECT_TRUE(StepUntil([] { return GameManager::instance != nullptr; }, 60 * 20));
    return engine->time().time();
  }
};

TEST_F(BootTest, TheSplashLastsFiveSecondsOrUntilTheConfigurationArrives) {
  struct Case {
    double arrivesAt;
    double splashSeconds;
  } cases[] = {{0, 5}, {2, 5}, {8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrivesAt);
    engine = std::make_unique<engine::Engine>(grocer::testing::TestEngineOptions());
    engine::Engine* e = engine.get();
    Splash::isDataFetched = [e, c] { return e->time().time() >= c.arrivesAt; };
    EXPECT_NEAR(SecondsToGameplay(), c.splashSeconds, 3.0 / 60);
  }
}

TEST_F(BootTest, MusicSwitchedOffIsMutedBeforeTheStoreIsShown) {
  engine->prefs().SetInt("MusicIsOn", 1);  // stored as 1 - flag: off
  RegisterGameComponents();
  ASSERT_TRUE(engine->scenes().LoadSceneNow(BootSceneName()));
  Step(2);
  auto* player = Tern_Library::Audio::AudioPlayer::Ins();
  ASSERT_TRUE(player && player->setting);
  const auto* music = player->setting->GetAudioType("MUSIC");
  ASSERT_TRUE(music);
  engine::AudioMixer* mixer = engine->RequireService<engine::AudioService>().Mixer(music->audioMixer);
  ASSERT_TRUE(mixer);
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("V_MUSIC", db));
  EXPECT_FLOAT_EQ(db, Splash::kOffDb);
  ASSERT_TRUE(mixer->GetFloat("V_SOUND", db));
  EXPECT_FLOAT_EQ(db, Splash::kOnDb);
  EXPECT_EQ(GameManager::instance, nullptr);
}

TEST(BootRunTest, AFreshInstallFinishesTheTutorialOnTheFirstDayAndPlaysOn) {
  grocer::testing::TempDir dir;
  const auto run = grocer::testing::RunGrocer(
      "--headless --autoplay --days 2 --seconds 4000 --data-dir " + (dir.path() / "data").string(),
      dir.path() / "r.json");
  ASSERT_EQ(run.status, 0);
  ASSERT_TRUE(run.report);
  const engine::Json& r = *run.report;
  const std::string text = r.Dump(2);
  EXPECT_EQ(r.Find("errors")->size(), 0u) << text;
  EXPECT_EQ(r.Find("tutorialStep")->AsInt(), 24) << text;
  ASSERT_TRUE(r.Find("tutorialSecondsToComplete")->isNumber()) << text;
  // The last step ends the first day: 16 hours of the day clock at 0.02 hours a game second.
  EXPECT_LT(r.Find("tutorialSecondsToComplete")->AsNumber(), 900) << text;
  EXPECT_EQ(r.Find("daysCompleted")->AsInt(), 2) << text;
  EXPECT_GT(r.Find("customersServed")->AsInt(), 40) << text;
  EXPECT_TRUE(r.Find("audit")->Find("moneyBalances")->AsBool()) << text;
  EXPECT_TRUE(r.Find("audit")->Find("unitsBalance")->AsBool()) << text;
}

TEST(BootRunTest, AServedTuningValueIsTheOneAFreshGameStartsWith) {
  grocer::testing::LoopbackServer server;
  std::atomic<int> fetches = 0;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++fetches;
    res.set_content(R"({"custom_config": {"moneyStart": 1234.5}})", "application/json");
  });
  server.Start();
  struct Case {
    const char* name;
    std::string flag;
    double money;
  } cases[] = {{"served", "--remote-config-url " + server.Url("/config"), 1234.5}, {"offline", "", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grocer::testing::TempDir dir;
    const auto run = grocer::testing::RunGrocer(
        // Headless game time outruns the loopback answer by far; the splash waits on it.
        "--headless --seconds 300 " + c.flag + " --data-dir " + (dir.path() / "data").string(), dir.path() / "r.json");
    ASSERT_EQ(run.status, 0) << run.Describe();
    ASSERT_TRUE(run.report) << run.Describe();
    EXPECT_DOUBLE_EQ(run.report->Find("money")->AsNumber(), c.money) << run.Describe();
  }
  EXPECT_EQ(fetches, 1);
}

TEST(BootRunTest, TheAnalyticsUrlFlagPostsTheRunsEventsToTheCollector) {
  grocer::testing::LoopbackServer collector;
  std::mutex mutex;
  std::string bodies;
  collector.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    bodies += req.body;
    res.status = 200;
  });
  collector.Start();
  grocer::testing::TempDir dir;
  const auto run =
      grocer::testing::RunGrocer("--headless --autoplay --seconds 120 --analytics-url " + collector.Url("/collect") +
                                 " --data-dir " + (dir.path() / "data").string());
  ASSERT_EQ(run.status, 0) << run.Describe();
  std::lock_guard lock(mutex);
  EXPECT_NE(bodies.find(R"("name":"tutorial_step_done")"), std::string::npos) << bodies.substr(0, 2000);
}

}  // namespace
