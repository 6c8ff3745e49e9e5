/*
 * Runs the break-ad countdown as a routine on a single scene component. WaitToShow replaces a
 * running countdown with a new one; Countdown adds up frame time, sends the warning once and
 * finally asks AdsManager for the interstitial. The timer fields are shared with SetIsPause, which
 * only holds the timer still while the routine goes on running each frame.
 */
#include "src/tern_library/ads/BreakAdsInterstitial.h"

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/AdsNetSettings.h"

namespace Tern_Library::NET {

namespace {
engine::Ref<BreakAdsInterstitial> instance;
}

BreakAdsInterstitial* BreakAdsInterstitial::Ins() {
  return instance.get();
}

// The first component to wake becomes the instance; a later one marks itself and destroys its
// node, so its OnDestroy leaves the instance alone.
void BreakAdsInterstitial::Awake() {
  if (instance && instance.get() != this) {
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  instance = this;
}

void BreakAdsInterstitial::OnDestroy() {
  if (!duplicate_ && instance.get() == this) instance.reset();
}

void BreakAdsInterstitial::WaitToShow() {
  const StructAdsConfig& config = AdsManager::AdsConfig();
  if (AdsManager::IAP_RemoveAds || !config.isEnableInterstitial || !config.breakAd.isUse) return;
  if (wait) StopRoutine(wait);
  wait = {};
  wait = StartRoutine(Countdown());
}

void BreakAdsInterstitial::SetIsPause(bool pause) {
  isPause = pause;
  if (pause) {
    OnPause.Invoke();
    return;
  }
  // With timeShow 60 and the timer at 57, the listeners get 3 seconds left if the warning has
  // already run.
  const float left = static_cast<float>(AdsManager::AdsConfig().breakAd.timeShow) - timer;
  if (isCallNoti)
    OnResume.Invoke(true, left);
  else
    OnResume.Invoke(false, 0.0f);
}

engine::Routine BreakAdsInterstitial::Countdown() {
  OnStartCountdown.Invoke();
  timer = 0;
  isCallNoti = false;
  const BreakAdsFA& breakAd = AdsManager::AdsConfig().breakAd;
  // Both settings are copied before the first suspension, so a running countdown keeps the values
  // it started with. With timeShow 60 and noti 5 the warning comes at 55.
  const float timeShow = static_cast<float>(breakAd.timeShow);
  const int noti = breakAd.notiBeforeBreakAd;
  timeToNoti = timeShow - static_cast<float>(noti);
  const bool realTime = AdsNetSettings::Of(engine()).breakAdsIgnoreTimeScale;
  co_await engine::NextFrame{};
  for (;;) {
    if (!isPause) timer += realTime ? time().unscaledDeltaTime() : time().deltaTime();
    if (timer >= timeToNoti && !isCallNoti) {
      isCallNoti = true;
      OnBreakAdsFAComing.Invoke(noti);
    }
    if (timer >= timeShow) {
      timer = 0;
      isCallNoti = false;
      // The handle is cleared before the ad is asked for, so a WaitToShow reached from that call
      // starts a new countdown instead of stopping the routine still running here.
      wait = {};
      AdsManager::ShowInterstitial(AdsManager::kBreakAdsPos, {});
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Tern_Library::NET
