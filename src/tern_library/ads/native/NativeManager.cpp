/*
 * Runs the load, show and refresh cycle of one native ad. OnLoaded stores the ad and raises
 * ableAdsButNotShow; the first display comes from ShowNative, and while a panel is showing, Update
 * picks the flag up and displays the replacement in the same panel. A failed load moves on to the
 * next unit id, and after the last one Update counts down to a new pass. Requests are ignored
 * while an ad is held or loading, so an old ad must be destroyed before a new one is requested.
 */
#include "src/tern_library/ads/native/NativeManager.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/native/NativeUIManager.h"

namespace Tern_Library::NET::Native_custom {

void NativeManager::Init(const NativeInfor& infor) {
  hiId = infor.hiID;
  meId = infor.meID;
  allId = infor.allID;
  timeDestroy = infor.timeDestroy;
  isEnableAd = infor.isEnable;
  if (!isEnableAd) return;
  ResetState();
  RequestNativeAd();
}

// Leaves _nativeAd and _isLoadingNativeAds alone: a request already under way still blocks a
// second one, and its result is still accepted.
void NativeManager::ResetState() {
  _currentRequestOrder = 0;
  _currentId = allId;
  isShowing = false;
  ableAdsButNotShow = false;
  enableRefreshTimer = false;
  refreshTimer = 0;
  _isLoadingAgainWhenFail = false;
  _reloadTimer = 0;
}

void NativeManager::StartRefreshTimer() {
  refreshTimer = timeDestroy;
  // No refresh time means the ad stays: a timer of 0 would reload it every frame.
  enableRefreshTimer = timeDestroy > 0;
}

// Keeps _currentNativeUI, so that a refresh can fill the same panel again.
void NativeManager::DestroyAd() {
  if (_nativeAd) {
    _nativeAd->Destroy();
    _nativeAd.reset();
  }
  if (NativeUIManager* ui = _currentNativeUI.get()) ui->SetDefaultWhenDestroy();
}

void NativeManager::RequestNativeAd() {
  if (_nativeAd || _isLoadingNativeAds) return;
  _isLoadingNativeAds = true;
  switch (_currentRequestOrder) {
    case 0:
      _currentId = hiId;
      break;
    case 1:
      _currentId = meId;
      break;
    case 2:
      _currentId = allId;
      break;
    default:
      _currentId.clear();
  }
  if (debuggable) engine::LogDebug("Native start request {}", _currentRequestOrder);
  engine::Ref<NativeManager> self(this);
  sdk::AdSandbox::Of(engine()).admob().LoadNative(
      _currentId, {}, [self](const std::shared_ptr<sdk::AdmobNativeAd>& ad, const std::optional<sdk::AdError>& error) {
        AdsManager::AdsEnqueueCallback([self, ad, error] {
          if (NativeManager* manager = self.get()) manager->OnLoaded(ad, error);
        });
      });
}

void NativeManager::OnLoaded(const std::shared_ptr<sdk::AdmobNativeAd>& ad, const std::optional<sdk::AdError>& error) {
  // Cleared first, or the request for the next id below would be turned away by RequestNativeAd's
  // own guard.
  _isLoadingNativeAds = false;
  if (ad) {
    if (debuggable) engine::LogDebug("Native Loaded Success {}", _currentRequestOrder);
    _currentRequestOrder = 0;
    _nativeAd = ad;
    engine::Ref<NativeManager> self(this);
    ad->SetOnPaid([self](const sdk::AdValue& value) {
      AdsManager::AdsEnqueueCallback([self, value] {
        if (NativeManager* manager = self.get()) manager->OnPaid(value);
      });
    });
    ableAdsButNotShow = true;
    return;
  }
  if (debuggable) engine::LogDebug("Native Loaded Fail {}", error ? error->ToString() : "");
  // During the 30-second wait a caller may still trigger a request through ShowNative or
  // CheckNative. If that one fails, the wait goes on and no second pass is started.
  if (_isLoadingAgainWhenFail) return;
  ++_currentRequestOrder;
  // Failing at order 0 tries meId as 1, then allId as 2; a failure there makes it 3 and ends the
  // pass.
  if (_currentRequestOrder <= 2) {
    RequestNativeAd();
    return;
  }
  // The reset also clears _isLoadingAgainWhenFail, so that flag must be raised afterwards.
  // isShowing drops too, so an ad from the retry waits for ShowNative instead of being displayed
  // by Update.
  ResetState();
  if (debuggable) engine::LogDebug("Delay reload 30s");
  _isLoadingAgainWhenFail = true;
  LoadFailAllNA();
}

void NativeManager::OnPaid(const sdk::AdValue& value) {
  const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
  if (AdsManager* ads = AdsManager::Ins())
    ads->ReportImpression({"admob_sdk", "", "", "NATIVE", revenue, value.currencyCode, "AdMob"});
  if (debuggable) engine::LogDebug("Native Admob paid {} {}.", revenue, value.currencyCode);
}

void NativeManager::ShowNative(NativeUIManager* ui) {
  if (AdsManager::IAP_RemoveAds || !isEnableAd) return;
  if (!_nativeAd) {
    RequestNativeAd();
    return;
  }
  // The panel is stored before DisplayNativeOnScreen reads it, and ableAdsButNotShow is cleared so
  // that Update does not display the same ad a second time.
  _currentNativeUI = ui;
  isShowing = true;
  ableAdsButNotShow = false;
  StartRefreshTimer();
  DisplayNativeOnScreen();
  if (debuggable) engine::LogDebug("Displayed Native");
}

void NativeManager::FinishNative() {
  if (!isShowing) return;
  ResetState();
  // The ad has to go before the request, which does nothing while one is held. The panel reference
  // is released last, because DestroyAd and Deactive still need it.
  DestroyAd();
  RequestNativeAd();
  if (NativeUIManager* ui = _currentNativeUI.get()) ui->Deactive();
  _currentNativeUI.reset();
  if (debuggable) engine::LogDebug("Finish Native");
}

bool NativeManager::CheckNative() {
  if (!isEnableAd) return false;
  if (_nativeAd) return true;
  RequestNativeAd();
  return false;
}

void NativeManager::DisplayNativeOnScreen() {
  if (NativeUIManager* ui = _currentNativeUI.get())
    ui->Init(_nativeAd);
  else if (debuggable)
    engine::LogDebug("Null Native UI");
}

void NativeManager::Update() {
  if (!isEnableAd) return;
  const float dt = time().deltaTime();
  // Runs even when no panel is showing, so a failed pass is retried in the background.
  if (_isLoadingAgainWhenFail) {
    _reloadTimer += dt;
    if (_reloadTimer >= kReloadSeconds) {
      _reloadTimer = 0;
      _isLoadingAgainWhenFail = false;
      RequestNativeAd();
    }
  }
  if (!isShowing) return;
  if (enableRefreshTimer) {
    refreshTimer -= dt;
    if (refreshTimer <= 0) {
      // The timer stays off until the replacement is displayed; otherwise it would fire again
      // every frame while the load is under way. With timeDestroy 60, the next 60 seconds count
      // from that display, not from the request.
      enableRefreshTimer = false;
      DestroyAd();
      RequestNativeAd();
      if (debuggable) engine::LogDebug("Refresh Native");
    }
  }
  if (ableAdsButNotShow) {
    ableAdsButNotShow = false;
    StartRefreshTimer();
    DisplayNativeOnScreen();
    if (debuggable) engine::LogDebug("Displayed Refresh Native");
  }
}

}  // namespace Tern_Library::NET::Native_custom
