#pragma once
// The sandbox ad services of one engine: the SDK threads, the profile that scripts them, the two
// stand-in SDKs (MaxSdk, the mediation service; AdmobSdk, the ad network) and the test-ad
// presenter they show through.
//
// Every frame, before input, the sandbox clock is set to the engine's real time; headless, the
// frame then waits until the SDK threads have delivered everything due (lockstep), so a seeded
// headless run sees the same ads at the same frames every time. In the window the SDK threads
// answer whenever they are done, as real services do.
//
// Full-screen ads play on the presenter (the "TestAds" canvas it creates in the persistent
// scene) when `usePresenter` is on, the default; with it off an ad plays for its length of
// sandbox time on an SDK thread and counts as watched to the end.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/ads/SandboxProfile.h"
#include "sdk/ads/SdkDispatcher.h"

namespace sdk {

class AdmobSdk;
class MaxSdk;

class AdSandbox final : public engine::EngineService {
 public:
  /// Asset of the game's profile.
  static constexpr const char* kProfileAsset = "sandbox/ads_profile.json";

  explicit AdSandbox(engine::Engine& engine);
  ~AdSandbox() override;
  AdSandbox(const AdSandbox&) = delete;
  AdSandbox& operator=(const AdSandbox&) = delete;

  /// The engine's sandbox, created with the profile asset on first use.
  static AdSandbox& Of(engine::Engine& engine) { return engine.RequireService<AdSandbox>(); }

  /// Starts over with `profile`: the SDK threads restart and both SDKs forget everything. For
  /// tests, before any ad work starts.
  void Reset(SandboxProfile profile);
  const SandboxProfile& profile() const { return profile_; }
  MaxSdk& max() { return *max_; }
  AdmobSdk& admob() { return *admob_; }
  SdkDispatcher& dispatcher() { return *dispatcher_; }
  BannerBoard& banners() { return banners_; }
  engine::Engine& engine() { return engine_; }

  bool lockstep() const { return lockstep_; }
  void SetLockstep(bool on);
  bool usePresenter = true;

  /// Draws the outcome of a load of `unitId` now; `noFillCode` is the service's own code.
  LoadOutcome DecideLoad(const std::string& unitId, int noFillCode);
  /// Draws whether showing an ad of `unitId` fails.
  bool DecideShowFails(const std::string& unitId);

  /// Plays a full-screen ad; false when another one is on screen. `opened` runs before this
  /// returns, when the ad starts; the callbacks may run on any thread.
  bool PlayFullscreen(const FullscreenAdDetails& details, const std::function<void()>& opened,
                      FullscreenCallbacks callbacks);
  /// A full-screen ad is on screen.
  bool fullscreenShowing() const;

  /// The frame hook: sets the clock to the engine's real time and, in lockstep, waits for the
  /// SDK threads.
  void Pump();

 private:
  void StartServices();
  void StopServices();
  AdPresenter* Presenter();

  engine::Engine& engine_;
  SandboxProfile profile_;
  std::unique_ptr<SdkDispatcher> dispatcher_;
  std::unique_ptr<MaxSdk> max_;
  std::unique_ptr<AdmobSdk> admob_;
  BannerBoard banners_;
  int systemId_ = 0;
  bool lockstep_ = true;

  mutable std::mutex mutex_;  // guards what follows: draws and the full-screen flag
  struct Draws;
  std::unique_ptr<Draws> draws_;
  bool fullscreenShowing_ = false;
};

}  // namespace sdk
