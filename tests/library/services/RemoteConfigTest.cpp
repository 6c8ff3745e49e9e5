// The start-up configuration: documents served by a loopback server, the caller's minimum wait
// against a late answer (held at the server's gate while the manual clock runs), failures that
// fall back to the stored or built-in documents, and a malformed tuning document.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/net/HttpService.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "src/core/CustomConfig.h"
#include "src/tern_library/services/NetConfigsSO.h"
#include "src/tern_library/services/RemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

using namespace Tern_Library::NET;
using grocer::testing::LogCapture;
using grocer::testing::LoopbackServer;
using grocer::testing::TempDir;

namespace {

// Stands for the boot's splash: at least 5 s of game time, then until the values are read.
class MinimumWaitProbe : public engine::Component {
 public:
  std::optional<double> doneAt;
  void Start() override {
    StartRoutine([](MinimumWaitProbe* self) -> engine::Routine {
      co_await engine::WaitSeconds{5};
      engine::Ref<MinimumWaitProbe> me(self);
      RemoteConfig::Ins()->WhenDataFetched([me] {
        if (MinimumWaitProbe* probe = me.get()) probe->doneAt = probe->time().time();
      });
    }(this));
  }
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  ~RemoteConfigTest() override {
    engine_.reset();
    RemoteConfig::OnFetchComplete.RemoveAllListeners();
    RemoteConfig::OnAllJsonsComplete.RemoveAllListeners();
    RemoteConfig::adsFacade = {};
  }

  // A fresh process on `dataDir` (in memory when empty) fetching from `url` (offline when empty).
  RemoteConfig& Boot(const std::string& url, const std::filesystem::path& dataDir = {}, double timeout = 10) {
    engine_.reset();
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = dataDir;
    engine_ = std::make_unique<engine::Engine>(options);
    sdk::RemoteConfigService::Of(*engine_).SetSettings({url, timeout});
    auto* node = engine_->scenes().active().CreateNode("RemoteConfig");
    auto* rc = node->AddComponent<RemoteConfig>();
    probe_ = node->AddComponent<MinimumWaitProbe>();
    engine_->Step();
    rc->InitializeRemoteConfig();
    return *rc;
  }

  // Steps until the values are read, letting each HTTP exchange finish in real time first.
  void StepUntilFetched(RemoteConfig& rc) {
    for (int i = 0; i < 600 && !rc.isDataFetched; ++i) {
      engine::HttpService::Of(*engine_).WaitForWorkers(15);
      engine_->Step();
    }
    ASSERT_TRUE(rc.isDataFetched);
  }

  void Serve(std::string body, int status = 200) {
    server_.server().Get("/config", [this, body, status](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      server_.WaitAtGate();
      res.status = status;
      res.set_content(body, "application/json");
    });
    server_.Start();
  }

  LoopbackServer server_;
  std::atomic<int> requests_{0};
  std::unique_ptr<engine::Engine> engine_;
  MinimumWaitProbe* probe_ = nullptr;
};

const char* kServed = R"({
  "dataNetwork": {"mediation": 2},
  "ads_config": "{\"interval\": 30}",
  "ads_config_applovin": {"interval": 45},
  "custom_config": {"showAdsLevel": 3, "moneyStart": 75}
})";

TEST_F(RemoteConfigTest, ServedValuesAreReadByKeyStoredAndKeptForTheNextStart) {
  TempDir dir;
  Serve(kServed);
  {
    RemoteConfig& rc = Boot(server_.Url("/config"), dir.path());
    int allRead = 0;
    RemoteConfig::OnAllJsonsComplete.AddListener([&] { ++allRead; });
    std::string network;
    RemoteConfig::adsFacade.InitDataNetwork = [&](const std::string& doc) { network = doc; };
    StepUntilFetched(rc);
    EXPECT_EQ(allRead, 1);
    EXPECT_EQ(network, R"({"mediation":2})");
    EXPECT_EQ(rc.ads_config, R"({"interval": 30})");
    EXPECT_EQ(rc.ads_config_applovin, R"({"interval":45})");
    EXPECT_EQ(rc.custom_config, R"({"showAdsLevel":3,"moneyStart":75})");
    EXPECT_EQ(rc.ads_config_google, "");  // no value, no default
    EXPECT_EQ(engine_->prefs().GetString("custom_config"), rc.custom_config);
    EXPECT_TRUE(engine_->prefs().HasKey("custom_config_unity"));
    EXPECT_NE(rc.overlayLines.back().find("Remote data loaded and ready (last fetch time "), std::string::npos);
    // The listeners hold this scope's locals; the next start must not call them.
    RemoteConfig::OnAllJsonsComplete.RemoveAllListeners();
    RemoteConfig::adsFacade = {};
  }
  // Offline next time: the stored generic values are the defaults, and the service's own active
  // values still answer the per-source variant.
  RemoteConfig& again = Boot("", dir.path());
  StepUntilFetched(again);
  EXPECT_EQ(again.overlayLines[1], "RemoteConfig configured and ready, cache: True");
  EXPECT_EQ(again.custom_config, R"({"showAdsLevel":3,"moneyStart":75})");
  EXPECT_EQ(again.ads_config_applovin, R"({"interval":45})");
}

TEST_F(RemoteConfigTest, FirstStartOfflineUsesTheBuiltInDocumentsAtOnce) {
  RemoteConfig& rc = Boot("");
  engine_->Step(2);
  EXPECT_TRUE(rc.isDataFetched);
  EXPECT_EQ(rc.overlayLines[1], "RemoteConfig configured and ready, cache: False");
  EXPECT_EQ(rc.overlayLines.back(), "Fetch failed for unknown reason");
  EXPECT_EQ(rc.custom_config, *NetConfigsSO::BuiltInDocument("custom_config"));
  EXPECT_EQ(engine_->prefs().GetString("custom_config"), rc.custom_config);
}

// The answer is held at the server until the manual clock reaches `arrivesAt`; the caller's wait
// of at least 5 s then ends at the later of 5 s and the arrival.
TEST_F(RemoteConfigTest, ALateAnswerHoldsTheCallerOnlyPastItsMinimum) {
  struct Case {
    double arrivesAt;
    double callerDoneAt;
  };
  for (const Case c : {Case{2, 5}, Case{8, 8}}) {
    SCOPED_TRACE(c.arrivesAt);
    LoopbackServer server;
    server.CloseGate();
    server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
      server.WaitAtGate();
      res.set_content(kServed, "application/json");
    });
    server.Start();
    RemoteConfig& rc = Boot(server.Url("/config"));
    while (engine_->time().time() < c.arrivesAt) {
      engine_->Step();
      ASSERT_FALSE(rc.isDataFetched);
    }
    server.OpenGate();
    ASSERT_TRUE(engine::HttpService::Of(*engine_).WaitForWorkers(15));
    const double answered = engine_->time().time();
    engine_->StepUntil([&] { return probe_->doneAt.has_value(); }, 1200);
    ASSERT_TRUE(probe_->doneAt);
    EXPECT_EQ(rc.custom_config, R"({"showAdsLevel":3,"moneyStart":75})");
    // The values are read within a few frames of the answer (fetch, then activation).
    EXPECT_NEAR(*probe_->doneAt, std::max(c.callerDoneAt, answered), 4.0 / 60);
    engine_.reset();
  }
}

TEST_F(RemoteConfigTest, FailedFetchesFallBackToTheDefaults) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* overlay;
  };
  const Case cases[] = {
      {"garbage", 200, "<html>not a document</html>", "Fetch failed for unknown reason"},
      {"array", 200, "[1, 2]", "Fetch failed for unknown reason"},
      {"server error", 500, "{}", "Fetch failed for unknown reason"},
      {"throttled", 429, "", "Fetch throttled until "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    server.Start();
    RemoteConfig& rc = Boot(server.Url("/config"));
    StepUntilFetched(rc);
    EXPECT_EQ(rc.overlayLines.back().rfind(c.overlay, 0), 0u) << rc.overlayLines.back();
    EXPECT_EQ(rc.custom_config, *NetConfigsSO::BuiltInDocument("custom_config"));
    EXPECT_EQ(rc.ads_config_applovin, "");
    engine_.reset();
  }
  // Nothing listening, and a server slower than the timeout.
  RemoteConfig& unreachable = Boot("http://127.0.0.1:" + std::to_string(grocer::testing::ClosedLoopbackPort()) + "/c");
  StepUntilFetched(unreachable);
  EXPECT_EQ(unreachable.overlayLines.back(), "Fetch failed for unknown reason");
  EXPECT_EQ(unreachable.custom_config, *NetConfigsSO::BuiltInDocument("custom_config"));

  server_.CloseGate();
  Serve(kServed);
  RemoteConfig& slow = Boot(server_.Url("/config"), {}, 0.3);
  StepUntilFetched(slow);
  EXPECT_EQ(slow.overlayLines.back(), "Fetch failed for unknown reason");
  EXPECT_EQ(slow.custom_config, *NetConfigsSO::BuiltInDocument("custom_config"));
}

TEST_F(RemoteConfigTest, AMalformedTuningDocumentKeepsTheTuningDefaultsAndSaysWhy) {
  Serve(R"({"custom_config": "{\"moneyStart\": 12, oops"})");
  RemoteConfig& rc = Boot(server_.Url("/config"));
  // The game's tuning record listens as it does in the game.
  RemoteConfig::OnFetchComplete.AddListener(
      [] { Game::Scripts::CustomConfig::ApplyDocument(RemoteConfig::Ins()->custom_config); });
  StepUntilFetched(rc);
  LogCapture log;
  rc.CannotDetectUserFetchComplete();
  const Game::Scripts::CustomConfigValue defaults;
  EXPECT_EQ(Game::Scripts::CustomConfig::customConfigValue().moneyStart, defaults.moneyStart);
  EXPECT_EQ(Game::Scripts::CustomConfig::customConfigValue().energyStart, defaults.energyStart);
  EXPECT_TRUE(log.Contains("custom_config is unreadable")) << (log.errors().empty() ? "" : log.errors()[0]);
}

TEST_F(RemoteConfigTest, TheBuiltInTuningDocumentIsTheGamesDefaults) {
  Boot("");
  EXPECT_TRUE(Game::Scripts::CustomConfig::ApplyDocument(*NetConfigsSO::BuiltInDocument("custom_config")));
  const Game::Scripts::CustomConfigValue defaults;
  const auto& applied = Game::Scripts::CustomConfig::customConfigValue();
  EXPECT_EQ(applied.moneyStart, defaults.moneyStart);
  EXPECT_EQ(applied.levelStart, defaults.levelStart);
  EXPECT_EQ(applied.tutorialStep, defaults.tutorialStep);
}

}  // namespace
