/*
 * Drives one app-open ad through a repeating cycle: load, hold, show, close, load again. SDK
 * callbacks do not touch the component directly; OnMain queues them, and they end in OnLoaded,
 * OnPaid, OnClosed or OnFailedToOpen. Two routines poll the flags those handlers set: StartUp
 * waits for isShowFirstTime to show the first ad, and RestoreTimeScale waits for isOpenAdsClose to
 * let the game run again. A failed load schedules its own retry, while a closed or failed show
 * asks for the next ad at once.
 */
#include "src/tern_library/ads/OpenAppAdAdmob.h"

#include <fmt/format.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"
#include "src/tern_library/ads/AdRetryDelay.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/AdsNetSettings.h"
#include "src/tern_library/common/DelayCallMaster.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Tern_Library::NET {

namespace {
// The component that Ins() hands out. The first one to wake takes the slot and gives it up in
// OnDestroy; a duplicate never replaces it.
engine::Ref<OpenAppAdAdmob> instance;
constexpr const char* kFirstTimeKey = "AppOpenFirstTime";
// How long after this ad closes the first tier's resume ad stays away, game seconds.
constexpr float kJustOpenedSeconds = 5;

/// Runs `fn(ad component)` on the main thread, from an SDK thread, while the component lives.
template <class F>
void OnMain(const engine::Ref<OpenAppAdAdmob>& self, F fn) {
  // Both captures are copies, because the queued call runs after the SDK callback may have
  // returned. The reference is resolved only when the call runs, so a result that arrives after
  // the component is gone is dropped.
  AdsManager::AdsEnqueueCallback([self, fn] {
    if (OpenAppAdAdmob* ad = self.get()) fn(*ad);
  });
}
}  // namespace

OpenAppAdAdmob* OpenAppAdAdmob::Ins() {
  return instance.get();
}

void OpenAppAdAdmob::Awake() {
  if (instance && instance.get() != this) {
    // Set before Destroy, since Start and OnDestroy test it: a duplicate must not start the SDK a
    // second time or clean up state it does not own.
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  instance = this;
}

void OpenAppAdAdmob::OnDestroy() {
  if (duplicate_) return;
  if (appOpenAd) appOpenAd->Destroy();
  if (instance.get() == this) instance.reset();
}

void OpenAppAdAdmob::Start() {
  if (!duplicate_) StartRoutine(StartUp());
}

bool OpenAppAdAdmob::IsAppOpenReady() const {
  return appOpenAd && appOpenAd->CanShowAd();
}

// The SDK is initialised and the first load requested before any early exit, so skipping the
// start-up ad still leaves an ad loading for later use.
engine::Routine OpenAppAdAdmob::StartUp() {
  engine::Ref<OpenAppAdAdmob> self(this);
  sdk::AdSandbox::Of(engine()).admob().Initialize([self] {
    OnMain(self, [](OpenAppAdAdmob& ad) {
      ad.isInitAdmobComplete = true;
      ad.LoadAppOpenAd();
    });
  });
  const AdsNetSettings& settings = AdsNetSettings::Of(engine());
  bool skipFirst = false;
  // The mark is written on the first run whatever the setting says. Later runs read 1 and leave
  // skipFirst false, so ignoreAppOpenFirstTime can hold back only the very first launch's ad.
  if (engine().prefs().GetInt(kFirstTimeKey, 0) == 0) {
    engine().prefs().SetInt(kFirstTimeKey, 1);
    skipFirst = settings.ignoreAppOpenFirstTime;
  }
  isShowFirstTime = false;
  if (!settings.useAppOpenAdmob || skipFirst) {
    if (debuggable) engine::LogDebug("Ignore first time or not use");
    AdsManager::WriteOverlay(settings.useAppOpenAdmob ? "Ignore first time AO" : "Not use AO");
    startUpDone_ = true;
    co_return;
  }
  for (;;) {
    // One pass per frame adds that frame's time. With waitAppOpenTimer at 5, a sum of exactly 5
    // still waits and the next larger sum ends the wait. The timeout is tested before the loaded
    // flag, so an ad that arrives in the timeout frame is not shown here but stays held.
    waitAdTimer += time().deltaTime();
    if (waitAdTimer > settings.waitAppOpenTimer) {
      if (debuggable) engine::LogDebug("App Open Admob timeout");
      AdsManager::WriteOverlay(fmt::format("Time out, wait time : {}s", settings.waitAppOpenTimer));
      break;
    }
    if (isShowFirstTime) {
      AdsManager::WriteOverlay("Show AO admob first time open app");
      ShowAppOpenAd();
      break;
    }
    co_await engine::NextFrame{};
  }
  startUpDone_ = true;
}

void OpenAppAdAdmob::ShowAppOpenAd() {
  if (!IsAppOpenReady()) {
    if (debuggable) engine::LogDebug("App Open Admob is not ready yet.");
    AdsManager::WriteOverlay("App Open Admob is not ready yet.");
    return;
  }
  if (debuggable) engine::LogDebug("Showing app open Admob. {}", waitAdTimer);
  engine().time().SetTimeScale(0);
  // The flags are set before the routine starts and before Show. A true isOpenAdsClose left from
  // the previous ad would end RestoreTimeScale at once, and clearing it after Show could wipe out
  // a close already reported.
  isOpenAdsJustOpened = true;
  isOpenAdsClose = false;
  StartRoutine(RestoreTimeScale());
  appOpenAd->Show();
}

// Waits for a flag rather than a number of game seconds, because game time stands still at scale
// 0.
engine::Routine OpenAppAdAdmob::RestoreTimeScale() {
  co_await engine::WaitUntil{[this] { return isOpenAdsClose; }};
  engine().time().SetTimeScale(1);
}

// Reached from SDK start-up, the retry delay, a close and a failed show. When remove-ads is owned
// or no unit id is set it returns without scheduling anything, so the load cycle stops there until
// another caller starts it.
void OpenAppAdAdmob::LoadAppOpenAd() {
  if (AdsManager::IAP_RemoveAds) return;
  const std::string& unit = AdsNetSettings::Of(engine()).AppOpenIdAdmob();
  if (unit.empty()) return;
  // The old ad is given up before the new request, so IsAppOpenReady stays false until OnLoaded
  // stores the replacement.
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  if (debuggable) engine::LogDebug("Loading the app open Admob.");
  engine::Ref<OpenAppAdAdmob> self(this);
  sdk::AdSandbox::Of(engine()).admob().Load(
      sdk::AdFormat::AppOpen, unit, {},
      [self](const std::shared_ptr<sdk::AdmobFullscreenAd>& ad, const std::optional<sdk::AdError>& error) {
        OnMain(self, [ad, error](OpenAppAdAdmob& component) { component.OnLoaded(ad, error); });
      });
}

void OpenAppAdAdmob::OnLoaded(const std::shared_ptr<sdk::AdmobFullscreenAd>& ad,
                              const std::optional<sdk::AdError>& error) {
  if (!ad) {
    const std::string text = error ? error->ToString() : "no ad";
    if (debuggable) engine::LogDebug("app open Admob failed to load an ad with error : {}", text);
    // Counted before the delay is computed: the first failure waits AdRetryDelay(1), the second
    // AdRetryDelay(2), and a successful load sets the count back to 0.
    ++retryAttempt;
    AdsManager::WriteOverlay(fmt::format("Load after {}s", AdRetryDelay(retryAttempt)));
    AdsManager::WriteOverlay("Load fail with ERROR:\n " + text);
    StartRoutine(Common::DelayCallMaster::WaitAndDoIE(AdRetryDelay(retryAttempt), [this] { LoadAppOpenAd(); }));
    return;
  }
  isShowFirstTime = true;
  retryAttempt = 0;
  // An ad still held when another load finishes is destroyed before its pointer is overwritten.
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd = ad;
  if (debuggable) engine::LogDebug("App open Admob loaded with response : {}", ad->ResponseInfo());
  engine::Ref<OpenAppAdAdmob> self(this);
  sdk::AdmobFullscreenEvents events;
  events.onAdPaid = [self](const sdk::AdValue& value) {
    OnMain(self, [value](OpenAppAdAdmob& c) { c.OnPaid(value); });
  };
  events.onAdFullScreenContentClosed = [self] { OnMain(self, [](OpenAppAdAdmob& c) { c.OnClosed(); }); };
  events.onAdFullScreenContentFailed = [self](const sdk::AdError& e) {
    OnMain(self, [e](OpenAppAdAdmob& c) { c.OnFailedToOpen(e); });
  };
  ad->SetEvents(std::move(events));
}

void OpenAppAdAdmob::OnPaid(const sdk::AdValue& value) {
  // The SDK gives the amount in millionths of the currency unit: 2,500,000 micros are reported as
  // 2.5.
  const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
  if (AdsManager* ads = AdsManager::Ins())
    ads->ReportImpression({"admob_sdk", "", "", "APPOPEN", revenue, value.currencyCode, "AdMob"});
  if (debuggable) engine::LogDebug("App open Admob paid {} {}.", revenue, value.currencyCode);
}

void OpenAppAdAdmob::OnClosed() {
  if (AdsManager* ads = AdsManager::Ins()) ads->FullscreenClosed();
  // Releases RestoreTimeScale. isOpenAdsJustOpened stays true for kJustOpenedSeconds more, which
  // is what IsOpenAdsJustClosed reports.
  isOpenAdsClose = true;
  engine::Ref<OpenAppAdAdmob> self(this);
  Common::TweenHelper::TweenDelay(kJustOpenedSeconds, [self] {
    if (OpenAppAdAdmob* ad = self.get()) ad->isOpenAdsJustOpened = false;
  });
  LoadAppOpenAd();
  if (debuggable) engine::LogDebug("App open Admob full screen content closed.");
}

void OpenAppAdAdmob::OnFailedToOpen(const sdk::AdError& error) {
  // Nothing is on screen: the game must not stay frozen, nor the resume ad blocked.
  isOpenAdsClose = true;
  isOpenAdsJustOpened = false;
  // Destroys the ad that could not be shown and requests a new one at once, without the growing
  // retry delay.
  LoadAppOpenAd();
  if (debuggable)
    engine::LogDebug("App open Admob failed to open full screen content with error : {}", error.ToString());
  AdsManager::WriteOverlay(fmt::format("Display fail with error: {}", error.ToString()));
}

}  // namespace Tern_Library::NET
