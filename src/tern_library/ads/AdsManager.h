#pragma once
// The ads facade: the one entry point through which the game asks for advertisements by
// placement name.
//
// Unfinished: no mediation tier exists yet, so no rewarded video is ever ready, an interstitial
// request shows nothing and runs its completion at once, and a banner is only a switch. The ads
// document, the intervals and the counters come with the ads work; callers already use the final
// operations. Remove-ads is kept: once owned ("REMOVEADS" = 1) interstitials and banners are off.
#include <functional>
#include <string>
#include <vector>

namespace Tern_Library::NET {

class AdsManager {
 public:
  /// Requests an interstitial for placement `pos`; `actionDone` (may be empty) runs exactly once,
  /// before the call returns.
  static void ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone);
  /// Shows a rewarded video; `actionDone` runs only when the reward is earned.
  static void ShowRewardVideo(const std::string& pos, const std::function<void()>& actionDone);
  /// A tier is active and has a rewarded video ready.
  static bool IsRewardedReady();
  /// Removal of ads is owned ("REMOVEADS" = 1).
  static inline bool IAP_RemoveAds = false;
  /// Whether remove-ads is owned, this run or a saved one ("REMOVEADS" = 1 in the player's store).
  static bool IsRemoveAds();
  /// Grants remove-ads: "REMOVEADS" = 1 goes with the player's next commit, and interstitials and
  /// banners stop at once.
  static void PurchaseRemoveAds();
  /// Banner requests; a banner stays down while remove-ads is owned.
  static void ShowBanner();
  static void HideBanner();
  static bool bannerShowing();

  /// Placements of the interstitial requests so far, oldest first (diagnostics and tests).
  static const std::vector<std::string>& interstitialRequests();
  static void ClearRequests();
  /// Tests: pretend a rewarded video is ready, and that watching it earns the reward at once.
  static void SetRewardedReadyForTesting(bool ready);
};

}  // namespace Tern_Library::NET
