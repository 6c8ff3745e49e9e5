#pragma once
// The ad network's start-up and its one app-open ad. It initialises the ad network SDK (the
// tiers and native ads wait for isInitAdmobComplete), keeps one app-open ad loaded, shows it once
// at start when it loads within waitAppOpenTimer, and shows it when the first tier asks. While
// the ad is on screen the game clock stands still (time scale 0); it runs again when the ad
// closes or fails to open. For 5 game seconds after it closes, the first tier's resume ad stays
// away. Loading stops while remove-ads is owned.
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "sdk/ads/AdmobFullscreenAd.h"

namespace Tern_Library::NET {

class OpenAppAdAdmob final : public engine::Component {
 public:
  static OpenAppAdAdmob* Ins();

  bool isInitAdmobComplete = false;
  /// An app-open ad has loaded since start.
  bool isShowFirstTime = false;
  float waitAdTimer = 0;
  bool isOpenAdsJustOpened = false;
  bool isOpenAdsClose = false;
  int retryAttempt = 0;
  bool debuggable = false;

  template <class V>
  void VisitFields(V& v) {
    v("debuggable", debuggable);
  }

  bool IsAppOpenReady() const;
  bool IsOpenAdsJustClosed() const { return isOpenAdsJustOpened; }
  void ShowAppOpenAd();
  void LoadAppOpenAd();
  /// The start-up routine has finished (shown, timed out or skipped).
  bool startUpDone() const { return startUpDone_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine RestoreTimeScale();
  void OnLoaded(const std::shared_ptr<sdk::AdmobFullscreenAd>& ad, const std::optional<sdk::AdError>& error);
  void OnClosed();
  void OnFailedToOpen(const sdk::AdError& error);
  void OnPaid(const sdk::AdValue& value);

  std::shared_ptr<sdk::AdmobFullscreenAd> appOpenAd;
  bool duplicate_ = false;
  bool startUpDone_ = false;
};

}  // namespace Tern_Library::NET
