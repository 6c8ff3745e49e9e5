#pragma once
// Stand-in of the ad mediation SDK that the first mediation tier drives: set a key and
// initialise, then per ad unit load, test readiness and show interstitial, rewarded and
// app-open ads, and create, show, hide and destroy a banner.
//
// Everything it reports arrives on SDK threads, after the unit's latency for loads: loaded or
// failed (with an error code), displayed, display failed, clicked, hidden, revenue paid (the
// impression's revenue in US dollars) and, for a rewarded ad watched to the end, the reward.
// One unit's events arrive in order. A unit holds at most one loaded ad; a load while one is
// loaded or loading is ignored. Each banner load counts one impression when it is first shown.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LoadOutcome.h"

namespace sdk {

class AdSandbox;

/// What the SDK says about an ad with its events.
struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  /// Revenue of one impression, US dollars.
  double revenue = 0;
};

/// Handlers of one full-screen format; each gets the ad unit id first. Empty ones are skipped.
struct MaxAdListener {
  std::function<void(const std::string&, const MaxAdInfo&)> onLoaded;
  std::function<void(const std::string&, const AdError&)> onLoadFailed;
  std::function<void(const std::string&, const MaxAdInfo&)> onDisplayed;
  std::function<void(const std::string&, const AdError&, const MaxAdInfo&)> onDisplayFailed;
  std::function<void(const std::string&, const MaxAdInfo&)> onClicked;
  std::function<void(const std::string&, const MaxAdInfo&)> onHidden;
  std::function<void(const std::string&, const MaxAdInfo&)> onRevenuePaid;
  /// Rewarded ads only.
  std::function<void(const std::string&, const MaxAdInfo&)> onRewardReceived;
};

struct MaxBannerListener {
  std::function<void(const std::string&, const MaxAdInfo&)> onLoaded;
  std::function<void(const std::string&, const AdError&)> onLoadFailed;
  std::function<void(const std::string&, const MaxAdInfo&)> onClicked;
  std::function<void(const std::string&, const MaxAdInfo&)> onRevenuePaid;
};

class MaxSdk {
 public:
  explicit MaxSdk(AdSandbox& sandbox);
  MaxSdk(const MaxSdk&) = delete;
  MaxSdk& operator=(const MaxSdk&) = delete;

  void SetSdkKey(std::string key);
  /// Runs on an SDK thread when initialisation has finished.
  void SetInitializedListener(std::function<void()> listener);
  /// Reports itself initialised after the profile's init time; never without an SDK key.
  void InitializeSdk();
  bool IsInitialized() const;

  /// Handlers of the interstitial, rewarded or app-open units.
  void SetListener(AdFormat format, MaxAdListener listener);
  void Load(AdFormat format, const std::string& unitId);
  bool IsReady(AdFormat format, const std::string& unitId) const;
  /// Shows the unit's loaded ad; without one the display fails.
  void Show(AdFormat format, const std::string& unitId, const std::string& placement = {});

  void SetBannerListener(MaxBannerListener listener);
  /// Creates the unit's banner at `position` and loads it; a banner already there is replaced.
  void CreateBanner(const std::string& unitId, AdPosition position);
  void SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
  std::string BannerExtraParameter(const std::string& unitId, const std::string& key) const;
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  void DestroyBanner(const std::string& unitId);
  /// The banner is on screen.
  bool IsBannerShown(const std::string& unitId) const;

  /// Loads asked of the SDK so far, per format (tests).
  int loadRequests(AdFormat format) const;

 private:
  struct Unit {
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    double ecpm = 0;
    std::string network;
    uint64_t channel = 0;
  };
  struct Banner {
    uint64_t id = 0;
    uint64_t generation = 0;
    uint64_t channel = 0;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool visible = false;
    bool impressionCounted = false;
    double ecpm = 0;
    std::string network;
    std::map<std::string, std::string> extras;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  Unit& UnitLocked(AdFormat format, const std::string& unitId);
  MaxAdInfo InfoLocked(AdFormat format, const std::string& unitId, const Unit& unit) const;
  void FinishLoad(AdFormat format, const std::string& unitId, const LoadOutcome& outcome);
  void FailDisplay(AdFormat format, const std::string& unitId, const AdError& error, uint64_t channel);
  void Closed(AdFormat format, const std::string& unitId, const MaxAdInfo& info, bool watched);
  void FinishBannerLoad(const std::string& unitId, uint64_t generation, const LoadOutcome& outcome);
  /// Puts a loaded, visible banner on the board and counts its impression once per load.
  void DisplayBannerLocked(const std::string& unitId, Banner& banner);

  AdSandbox& sandbox_;
  mutable std::mutex mutex_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::function<void()> initializedListener_;
  std::map<AdFormat, MaxAdListener> listeners_;
  MaxBannerListener bannerListener_;
  std::map<UnitKey, Unit> units_;
  std::map<std::string, Banner> banners_;
  std::map<AdFormat, int> loadRequests_;
};

}  // namespace sdk
