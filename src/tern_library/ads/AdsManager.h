#pragma once
// The ads facade: the one entry point through which the game asks for advertisements, each
// request named by a placement ("BtnStartCheckout", "X2Time"). It decides from the ads document
// whether an interstitial may show for a placement now, hands requests to the mediation tier the
// network document names, keeps the ad counters and the remove-ads state ("REMOVEADS"), shows an
// app-open ad when the application comes back to the foreground, and reports ad events and paid
// impressions to whoever listens (the analytics glue).
//
// Threads: every operation here runs on the main thread except AdsEnqueueCallback. SDK callbacks
// reach game code only through the hand-off queue, drained one item per frame; a rewarded show
// carries a ticket, so the reward of an old or unknown show is never paid for the current one,
// and a reward is paid at most once. A pending reward is dropped when the scene changes: its
// callback belongs to the scene that asked.
//
// Until the tier starts (InitMediation), interstitial requests call back at once and show
// nothing, rewarded requests do nothing, readiness tests answer false and banner calls do
// nothing. The tier never changes during a run.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/tern_library/ads/AdImpression.h"
#include "src/tern_library/ads/AdsHandoff.h"
#include "src/tern_library/ads/AdsRunStats.h"
#include "src/tern_library/ads/NetworkInfor.h"
#include "src/tern_library/ads/StructAdsConfig.h"

namespace Tern_Library::NET {

namespace Ads_core {
class AdsCore;
class Level1AdMediation;
class Level2AdMediation;
class Level3AdMediation;
}  // namespace Ads_core
namespace Native_custom {
class NativeBannerManager;
class NativeManager;
class NativeUIManager;
}  // namespace Native_custom

/// Why the next resume shows no app-open ad.
enum class EOAAction { NONE = 0, RATE = 1, IAP = 2 };

/// Named text parameters of an ad event.
using AdEventParams = std::vector<std::pair<std::string, std::string>>;

class AdsManager final : public engine::Component {
 public:
  /// Template of the facade with its tiers, native managers, break ads and app-open ad.
  static constexpr const char* kTemplate = "AdsManager";
  /// The break interstitial's placement: no per-placement rule or interval applies to it.
  static constexpr const char* kBreakAdsPos = "tern_break_ads";

  // Scene fields.
  engine::Ref<Ads_core::Level1AdMediation> MaxMediationIns;
  engine::Ref<Ads_core::Level2AdMediation> MaxVsAdmobFloorIns;
  engine::Ref<Ads_core::Level3AdMediation> MaxVsAdmobFloorVsCollapIns;
  engine::Ref<Native_custom::NativeManager> NativeNormalManagerIns;
  engine::Ref<Native_custom::NativeBannerManager> NativeBannerManagerIns;
  bool debuggable = false;

  template <class V>
  void VisitFields(V& v) {
    v("MaxMediationIns", MaxMediationIns);
    v("MaxVsAdmobFloorIns", MaxVsAdmobFloorIns);
    v("MaxVsAdmobFloorVsCollapIns", MaxVsAdmobFloorVsCollapIns);
    v("NativeNormalManagerIns", NativeNormalManagerIns);
    v("NativeBannerManagerIns", NativeBannerManagerIns);
    v("debuggable", debuggable);
  }

  /// The facade, or null.
  static AdsManager* Ins();
  /// Creates the facade from its template under the library's persistent hub, unless there is
  /// one. With `startWithBuiltInDocuments` it applies the documents shipped in assets/remote and
  /// starts the tier they name, so ads run before any remote value arrives.
  static AdsManager* Preload(bool startWithBuiltInDocuments = true);

  // ---- the game's requests --------------------------------------------------------------------

  /// Requests an interstitial for `pos`; `actionDone` (may be empty) runs exactly once, before
  /// this returns and before any ad is displayed.
  static void ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone);
  /// The same gate without side effects (the break placement gets no exemption here).
  static bool IsCanShowInterstitial(const std::string& pos);
  /// Shows a rewarded video; `actionDone` runs on a later frame, once, only if the video was
  /// watched to the end (at once while the reward diagnostic switch is on). Remove-ads does not
  /// stop rewarded videos.
  static void ShowRewardVideo(const std::string& pos, const std::function<void()>& actionDone);
  /// A tier runs and has a rewarded video ready.
  static bool IsRewardedReady();
  /// Banner requests: the tier shows its banner while one is asked for, never with remove-ads.
  static void ShowBanner();
  static void HideBanner();
  /// A banner is asked for and remove-ads is not owned.
  static bool bannerShowing();
  static bool IsOpenAppReady();
  /// The collapsible-banner switch of mediation level 3; false while remove-ads is owned.
  static bool IsActiveCollapBanner();
  static void SetActiveCollapBanner(bool active);
  static void ShowNormalNative(Native_custom::NativeUIManager* ui);
  static void FinishNormalNative();
  static void ShowBannerNative(Native_custom::NativeUIManager* ui);
  static void FinishBannerNative();
  /// Remove-ads is owned, this run or by a saved purchase ("REMOVEADS" = 1).
  static bool IsRemoveAds();
  /// Grants remove-ads ("REMOVEADS" = 1 goes with the store's next commit, the purchase's own)
  /// and takes the banner down.
  static void PurchaseRemoveAds();
  /// Withdraws it (the debug overlay's switch).
  static void RevertPurchaseRemoveAds();

  // ---- initialisation (the remote configuration) ----------------------------------------------

  /// Reads the network document. Once a tier runs, a new document waits for the next start.
  static void InitDataNetwork(const std::string& json);
  /// Reads the ads document; it applies at once.
  static void InitAdsConfig(const std::string& json);
  /// Starts the tier the network document names; later calls do nothing.
  static void InitMediation();

  // ---- SDK threads ----------------------------------------------------------------------------

  /// Queues work for the main thread, from any thread; an empty action is ignored.
  static void AdsEnqueueCallback(std::function<void()> action);

  // ---- counters, state and listeners ----------------------------------------------------------

  static int GetInterstitialCount();
  static void SetInterstitialCount();
  static int GetRewardCount();
  static void SetRewardCount();
  /// Foreground play time in seconds, counted in steps of 0.5.
  static float PlayTime();
  static Ads_core::AdsCore* AdsCoreIns();
  static const StructAdsConfig& AdsConfig();
  static const NetworkInfor& NetInfor();
  /// This run's totals for the run report.
  static AdsRunStats Stats();

  /// Remove-ads is owned.
  static inline bool IAP_RemoveAds = false;
  static inline EOAAction OpenAdAction = EOAAction::NONE;
  static inline bool ignoreAppOpenAction = false;
  /// Diagnostic switches of the debug overlay.
  static inline bool ignoreInterstitial = false;
  static inline bool ignoreReward = false;
  static inline std::string LastInterstitialPos;
  static inline std::string LastRewardedPos;
  /// Every paid impression, on the main thread.
  static inline engine::ListenerList<const AdImpression&> OnAdImpression;
  /// Every ad event ("tern_fa_show", "tern_update", ...), on the main thread.
  static inline engine::ListenerList<const std::string&, const AdEventParams&> OnAdEvent;
  /// Whether the analytics service takes events yet; empty counts as yes.
  static inline std::function<bool()> isAnalyticsReady;

  /// The debug overlay's lines, newest last; only the latest are kept.
  static const std::deque<std::string>& overlayLines();
  /// Placements of the latest interstitial requests, oldest first; only the latest are kept.
  static const std::vector<std::string>& interstitialRequests();
  static void ClearRequests();
  /// Tests of callers: a rewarded video counts as ready and pays at once when requested.
  static void SetRewardedReadyForTesting(bool ready);

  // ---- for the tiers and ad sources (main thread) ---------------------------------------------

  /// The queue SDK listeners hand their work to.
  const std::shared_ptr<AdsHandoff>& handoff() const { return handoff_; }
  /// The ticket of the latest rewarded request; a tier marks its reward with it.
  uint64_t rewardTicket() const { return rewardTicket_; }
  /// A full-screen ad closed: the interval starts again.
  void FullscreenClosed();
  /// A full-screen ad of this kind was displayed (for the run's totals).
  void CountInterstitialShown() { ++stats_.interstitialsShown; }
  void CountRewardedShown() { ++stats_.rewardedShown; }
  /// A paid impression from an ad source; a banner impression counts as a banner shown.
  void ReportImpression(const AdImpression& impression);
  static void LogEvent(const std::string& name, const AdEventParams& params = {});
  static void WriteOverlay(const std::string& line);

  float lastTime = 0;
  std::string lastVersion;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

 private:
  /// The interval of `rule` and whether play time since the last full-screen ad reaches it.
  bool IntervalPassed(const InterstitialInfor& rule, float* delta, float* interval) const;
  void Resume();
  void DropPendingReward();
  engine::Routine CountPlayTime();
  engine::Routine ReportUpdate();

  StructAdsConfig adsConfig_;
  NetworkInfor netInfor_;
  Ads_core::AdsCore* adsCoreIns_ = nullptr;
  bool mediationStarted_ = false;
  std::shared_ptr<AdsHandoff> handoff_;
  std::function<void()> rwAction_;
  uint64_t rewardTicket_ = 0;
  float playTime_ = 0;
  bool firstTimeOpenApp_ = true;
  bool duplicate_ = false;
  int sceneListener_ = 0;
  AdsRunStats stats_;
};

}  // namespace Tern_Library::NET
