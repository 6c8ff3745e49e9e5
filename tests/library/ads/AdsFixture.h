#pragma once
// A fresh engine with the ads facade on a scripted sandbox: zero latency, every load filled
// unless a unit's script says otherwise, short ads that close as soon as they end, and the
// manual 60 Hz clock with the SDK threads in lockstep, so every run sees the same frames.
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiEventSystem.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"
#include "sdk/ads/MaxSdk.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/tern_library/ads/AdsComponents.h"
#include "src/tern_library/ads/AdsCore.h"
#include "src/tern_library/ads/AdsManager.h"
#include "tests/support/EngineTest.h"

namespace grocer::testing {

/// Every warning and error logged while it lives.
class WarningCapture {
 public:
  WarningCapture() {
    sink_ = engine::Logger::Instance().AddSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warning) lines.push_back(line);
    });
  }
  ~WarningCapture() { engine::Logger::Instance().RemoveSink(sink_); }
  std::vector<std::string> lines;

 private:
  int sink_;
};

/// A profile whose loads fill at once; `units` adds members to "units".
inline std::string ScriptedProfile(const std::string& units = "", const std::string& extra = "") {
  return R"({"threads": 2, "initSeconds": 0, "closeDelaySeconds": 0, "interstitialSeconds": 1,
             "rewardedSeconds": 2, "appOpenSeconds": 1,)" +
         extra + R"("defaultUnit": {"latencySeconds": 0, "fillRate": 1, "ecpm": 10, "network": "Test Net"},
             "units": {)" +
         units + "}}";
}

/// A network document for `tier` with every mediation unit; `admob` adds members to
/// "admobInforIns".
inline std::string Network(int tier, const std::string& admob = "", const std::string& extra = "") {
  return R"({"typeMediation": )" + std::to_string(tier) +
         R"(, "maxInforIns": {"maxSDKKey": "key", "idOA": "max-oa", "idFA": "max-fa", "idRW": "max-rw",
             "idBN": "max-bn"}, "admobInforIns": {)" +
         admob + "}" + extra + "}";
}

/// An ads document with interstitials on for the given rules; `extra` adds members.
inline std::string AdsConfig(const std::string& rules = "", const std::string& extra = "") {
  return R"({"isEnableInterstitial": true, "interstitial": [)" + rules + "]" + extra + "}";
}

class AdsTest : public EngineTest {
 protected:
  using AdsManager = Tern_Library::NET::AdsManager;

  AdsTest() { Tern_Library::NET::RegisterAdsComponents(); }
  ~AdsTest() override {
    AdsManager::ignoreInterstitial = false;
    AdsManager::SetRewardedReadyForTesting(false);
    AdsManager::ignoreAppOpenAction = false;
    AdsManager::IAP_RemoveAds = false;
    AdsManager::ClearRequests();
  }

  /// Starts the sandbox with `profile`, then the facade with the two documents.
  AdsManager& Start(const std::string& profile, const std::string& network, const std::string& ads) {
    sandbox().Reset(*sdk::SandboxProfile::Parse(profile));
    AdsManager* facade = AdsManager::Preload(false);
    EXPECT_TRUE(facade);
    Step();
    AdsManager::InitDataNetwork(network);
    AdsManager::InitAdsConfig(ads);
    AdsManager::InitMediation();
    return *facade;
  }
  sdk::AdSandbox& sandbox() { return sdk::AdSandbox::Of(*engine); }
  /// Steps frames for `seconds` of real (and, at time scale 1, game) time.
  void StepFor(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine->Step();
  }
  /// The test-ad panel on screen, or null.
  engine::SceneNode* Panel() {
    sdk::TestAdPresenter* p = sdk::TestAdPresenter::Require(*engine);
    return p ? p->fullscreenPanel() : nullptr;
  }
  bool Tap(const std::string& path) { return engine->RequireService<engine::UiEventSystem>().Press(path); }
};

}  // namespace grocer::testing
