#pragma once
// Mediation level 1: every full-screen and banner format from the mediation SDK. It keeps four
// units loaded (interstitial, rewarded, banner, app-open), retries a failed load after 2, 4, 8,
// 16, 32 and then 64 seconds of game time, reports the ad events and revenue, hands the reward to
// the facade, and decides whether the app-open ad may show on resume. Levels 2 and 3 build on it.
//
// SDK events arrive on SDK threads. Each handler's work goes through the facade's hand-off queue
// and runs on the main thread, so the tier's fields are only ever touched there; only the reward
// mark is set from the SDK thread. After a full-screen ad of this tier closes, a resume does not
// show the app-open ad for 4 seconds of game time.
#include <atomic>
#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "sdk/ads/MaxSdk.h"
#include "src/tern_library/ads/AdsCore.h"
#include "src/tern_library/ads/AdsHandoff.h"

namespace Tern_Library::NET {
class AdsManager;
}  // namespace Tern_Library::NET

namespace Tern_Library::NET::Ads_core {

class Level1AdMediation : public AdsCore {
 public:
  std::string maxSDK;
  std::string idFAMax, idRWMax, idBNMax, idOpenAds;
  bool isInitMaxComplete = false;
  bool isBlockAppOpenAfterAds = false;
  bool isTimerBlockActive = false;
  float blockAppOpenAdsTimer = 0;
  bool isIgnoreBlockAOAfterAds = false;
  bool isIgnoreBlockAOAfterAO = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int bannerRetryAttempt = 0;
  int openAdsRetryAttempt = 0;
  bool isLoadedBannerMax = false;
  bool isShowingBannerMax = false;
  bool isOpenAppLoaded = false;

  template <class V>
  void VisitFields(V& v) {
    v("debuggable", debuggable);
  }

  void Init(const NetworkInfor& netInfor) override;
  void ShowForceAds() override;
  bool IsFAReady() override;
  void ShowRewarded() override;
  bool IsRewardedReady() override;
  void ShowBanner() override;
  void HiddenBanner() override;
  void DestroyBanner() override;
  bool IsOpenAppReady() override;
  void ShowOpenApp() override;
  void Update() override;

 protected:
  virtual void InitializeInterstitialAds();
  virtual void LoadInterstitial();
  virtual void OnInterstitialLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnInterstitialDisplayedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnInterstitialClickedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnInterstitialFailedEvent(const std::string& unitId, const sdk::AdError& error);
  virtual void InterstitialFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                                const sdk::MaxAdInfo& info);
  virtual void OnInterstitialDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void InitializeRewardedAds();
  virtual void LoadRewardedAd();
  virtual void OnRewardedLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdDisplayedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdClickedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdFailedEvent(const std::string& unitId, const sdk::AdError& error);
  virtual void OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                                const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdReceivedRewardEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  virtual void OnRewardedAdRevenuePaidEvent(const std::string& unitId, const sdk::MaxAdInfo& info);
  /// Sets up the mediation banner once the SDK is initialised; level 3 has its own banner.
  virtual void InitializeBannerAds();

  sdk::MaxSdk& Max();
  /// The facade (it owns the tier, so it is there while the tier runs).
  AdsManager& Facade();
  /// Wraps a handler of this tier so that an SDK thread only queues it: the call runs on the
  /// main thread, and not at all once the tier is gone.
  template <class Self, class... Args>
  std::function<void(const Args&...)> OnMain(void (Self::*handler)(const Args&...));
  /// Runs `load` after the retry delay of `failures`, on the game clock.
  void RetryLater(int failures, std::function<void()> load);
  /// A full-screen ad of this tier was shown: the break ad starts over and the resume block is on.
  void NoteFullscreenShown();
  /// A full-screen ad closed: the interval and the resume block's countdown start.
  void NoteFullscreenClosed();
  /// A handler for the SDK thread that marks the shown rewarded request's reward at once.
  std::function<void(const std::string&, const sdk::MaxAdInfo&)> RewardMarker() const;
  void ReportFullscreenRevenue(const sdk::MaxAdInfo& info, bool rewarded);
  bool initialised() const { return initialised_; }

  std::shared_ptr<AdsHandoff> handoff_;
  /// The rewarded request shown last; read on the SDK thread that reports its reward, so it is
  /// shared with that thread's handler rather than owned by the tier alone.
  std::shared_ptr<std::atomic<uint64_t>> shownRewardTicket_ = std::make_shared<std::atomic<uint64_t>>(0);

 private:
  void OnSdkInitialized();
  void InitializeAppOpenAds();
  void LoadAppOpen();
  void CreateBanner();
  void OnBannerLoaded(const std::string& unitId, const sdk::MaxAdInfo& info);
  void OnBannerFailed(const std::string& unitId, const sdk::AdError& error);
  void OnBannerRevenue(const std::string& unitId, const sdk::MaxAdInfo& info);
  void OnAppOpenLoaded(const std::string& unitId, const sdk::MaxAdInfo& info);
  void OnAppOpenFailed(const std::string& unitId, const sdk::AdError& error);
  void OnAppOpenDisplayFailed(const std::string& unitId, const sdk::AdError& error, const sdk::MaxAdInfo& info);
  void OnAppOpenDisplayed(const std::string& unitId, const sdk::MaxAdInfo& info);
  void OnAppOpenHidden(const std::string& unitId, const sdk::MaxAdInfo& info);
  void OnAppOpenRevenue(const std::string& unitId, const sdk::MaxAdInfo& info);
  void ReportRevenue(const sdk::MaxAdInfo& info);

  bool initialised_ = false;
};

template <class Self, class... Args>
std::function<void(const Args&...)> Level1AdMediation::OnMain(void (Self::*handler)(const Args&...)) {
  engine::Ref<Self> self(static_cast<Self*>(this));
  std::shared_ptr<AdsHandoff> handoff = handoff_;
  return [self, handoff, handler](const Args&... args) {
    handoff->Enqueue([self, handler, args...] {
      if (Self* tier = self.get()) (tier->*handler)(args...);
    });
  };
}

}  // namespace Tern_Library::NET::Ads_core
