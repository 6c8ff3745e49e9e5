#pragma once
// One loaded full-screen ad of the ad-network sandbox (interstitial, rewarded or app-open), as
// its load callback hands it over. It can be shown once; its events arrive on SDK threads, in
// order: opened, impression recorded, paid (the impression's value in micros of the currency),
// clicked, closed, or failed to open. A rewarded ad calls its reward callback, on an SDK thread,
// only when it was watched to the end, just before it reports itself closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class AdSandbox;

/// The value of one paid impression.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

/// Event handlers of a full-screen ad; empty ones are skipped.
struct AdmobFullscreenEvents {
  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class AdmobFullscreenAd : public std::enable_shared_from_this<AdmobFullscreenAd> {
 public:
  AdmobFullscreenAd(AdSandbox& sandbox, AdFormat format, std::string unitId, double ecpm, std::string network);
  AdmobFullscreenAd(const AdmobFullscreenAd&) = delete;
  AdmobFullscreenAd& operator=(const AdmobFullscreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  /// The sandbox's description of where the ad came from.
  std::string ResponseInfo() const;
  /// Loaded, not yet shown and not destroyed.
  bool CanShowAd() const;
  void SetEvents(AdmobFullscreenEvents events);
  /// Shows the ad; `onUserEarnedReward` is for rewarded ads. Showing an ad that cannot be shown
  /// reports a failure to open.
  void Show(std::function<void()> onUserEarnedReward = {});
  /// Releases the ad; it can no longer be shown and reports nothing more.
  void Destroy();

 private:
  void Deliver(const std::function<void(const AdmobFullscreenEvents&)>& pick);

  AdSandbox& sandbox_;
  const AdFormat format_;
  const std::string unitId_;
  const double ecpm_;
  const std::string network_;
  uint64_t channel_ = 0;
  mutable std::mutex mutex_;
  AdmobFullscreenEvents events_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace sdk
