#pragma once
// A banner view of the ad-network sandbox: created for a unit id at the top or bottom of the
// screen, it loads with a request (whose extras ask, for example, for a collapsible banner),
// shows itself once loaded unless hidden, and reports loaded, failed to load, opened, closed and
// paid (once per load, when first on screen) on SDK threads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdmobFullscreenAd.h"
#include "sdk/ads/LoadOutcome.h"

namespace sdk {

class AdSandbox;

/// A load request: extra key-value parameters.
struct AdRequest {
  std::map<std::string, std::string> extras;
};

struct AdmobBannerEvents {
  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdValue&)> onAdPaid;
};

class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
 public:
  AdmobBannerView(AdSandbox& sandbox, std::string unitId, AdPosition position);
  AdmobBannerView(const AdmobBannerView&) = delete;
  AdmobBannerView& operator=(const AdmobBannerView&) = delete;
  ~AdmobBannerView();

  const std::string& unitId() const { return unitId_; }
  void SetEvents(AdmobBannerEvents events);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  /// Takes the banner off the screen for good; it reports nothing more.
  void Destroy();
  /// The last request loaded (tests).
  AdRequest lastRequest() const;
  /// Loaded and on screen.
  bool onScreen() const;

 private:
  void FinishLoad(uint64_t generation, const LoadOutcome& outcome);
  void DisplayLocked();
  void Deliver(const std::function<void(const AdmobBannerEvents&)>& pick);

  AdSandbox& sandbox_;
  const std::string unitId_;
  const AdPosition position_;
  const uint64_t id_;
  mutable std::mutex mutex_;
  AdmobBannerEvents events_;
  AdRequest request_;
  uint64_t generation_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool impressionCounted_ = false;
  double ecpm_ = 0;
  std::string network_;
};

}  // namespace sdk
