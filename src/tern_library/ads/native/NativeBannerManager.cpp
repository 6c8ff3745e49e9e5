/*
 * Joins the native ad cycle of NativeManager to a banner panel and the tier's ordinary banner. A
 * waiting routine calls ShowNative once both the camera and an ad are there; the base class then
 * calls DisplayNativeOnScreen, which hides the ordinary banner. After a full failed pass it calls
 * LoadFailAllNA, which brings that banner back and starts the wait again.
 */
#include "src/tern_library/ads/native/NativeBannerManager.h"

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"
#include "src/tern_library/ads/AdsCore.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/native/NativeCamera.h"
#include "src/tern_library/ads/native/NativeUIManager.h"

namespace Tern_Library::NET::Native_custom {

void NativeBannerManager::Awake() {
  isBanner = true;
  if (engine::SceneNode* canvas = bannerCanvas.get()) ui = canvas->GetComponentInChildren<NativeUIManager>(true);
  if (NativeUIManager* panel = ui.get()) panel->Deactive();
}

void NativeBannerManager::OnDestroy() {
  if (sceneListener_) engine().scenes().RemoveSceneLoadedListener(sceneListener_);
}

void NativeBannerManager::Init(const NativeInfor& infor) {
  NativeManager::Init(infor);
  // Without a panel nothing can be shown, so no wait is started.
  if (!isEnableAd || !ui) return;
  // A new scene brings its own camera: wait for it again.
  engine::Ref<NativeBannerManager> self(this);
  // A non-zero handle means the listener is already there, so a repeated Init does not add a
  // second one.
  if (!sceneListener_)
    sceneListener_ = engine().scenes().AddSceneLoadedListener([self](const std::string&) {
      if (NativeBannerManager* m = self.get(); m && !m->isShowing) m->RestartShowRoutine();
    });
  RestartShowRoutine();
}

// Stops a wait still in progress, so at most one routine is waiting to show the banner.
void NativeBannerManager::RestartShowRoutine() {
  if (showRoutine_) StopRoutine(showRoutine_);
  showRoutine_ = StartRoutine(ShowWhenLoaded());
}

engine::Routine NativeBannerManager::ShowWhenLoaded() {
  co_await engine::WaitUntil{[] { return NativeCamera::IsCamReady(); }};
  co_await engine::WaitUntil{[this] { return ableAdsButNotShow; }};
  // The wait is over; with the handle dropped, a later restart has nothing to stop.
  showRoutine_ = {};
  ShowNative(ui.get());
  if (debuggable) engine::LogDebug("SHOW NATIVE BANNER");
}

// Also runs for each refreshed ad, so the ordinary banner is hidden again every time.
void NativeBannerManager::DisplayNativeOnScreen() {
  if (debuggable) engine::LogDebug("Hide Banner => Show Native");
  NativeManager::DisplayNativeOnScreen();
  if (Ads_core::AdsCore* core = AdsManager::AdsCoreIns()) core->HiddenBanner();
}

void NativeBannerManager::LoadFailAllNA() {
  if (debuggable) engine::LogDebug("Show Banner => Off Native");
  if (NativeUIManager* panel = ui.get()) panel->Deactive();
  if (Ads_core::AdsCore* core = AdsManager::AdsCoreIns()) core->ShowBanner();
  RestartShowRoutine();
}

}  // namespace Tern_Library::NET::Native_custom
