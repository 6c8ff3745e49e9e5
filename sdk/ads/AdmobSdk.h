#pragma once
// Stand-in of the ad network SDK that the mediation tiers buy floor-priced ads from: initialise,
// then load interstitial, rewarded and app-open ads and native ads for a unit id, and create
// banner views. A load answers on an SDK thread after the unit's latency with the ad or an error
// (code 3 for no fill); loads made before initialisation has finished fail.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdmobBannerView.h"
#include "sdk/ads/AdmobFullscreenAd.h"
#include "sdk/ads/AdmobNativeAd.h"
#include "sdk/ads/LoadOutcome.h"

namespace sdk {

class AdSandbox;

class AdmobSdk {
 public:
  using FullscreenLoaded = std::function<void(std::shared_ptr<AdmobFullscreenAd>, std::optional<AdError>)>;
  using NativeLoaded = std::function<void(std::shared_ptr<AdmobNativeAd>, std::optional<AdError>)>;

  explicit AdmobSdk(AdSandbox& sandbox);
  AdmobSdk(const AdmobSdk&) = delete;
  AdmobSdk& operator=(const AdmobSdk&) = delete;

  /// Starts the SDK; `onComplete` runs on an SDK thread after the profile's init time. A second
  /// call while starting or started only adds its callback.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const;

  /// Loads an interstitial, rewarded or app-open ad for `unitId`.
  void Load(AdFormat format, const std::string& unitId, const AdRequest& request, FullscreenLoaded loaded);
  void LoadNative(const std::string& unitId, const AdRequest& request, NativeLoaded loaded);
  std::shared_ptr<AdmobBannerView> CreateBannerView(const std::string& unitId, AdPosition position);

  /// Counts a load of `unitId` and draws its outcome; for this SDK's ads and views.
  LoadOutcome BeginLoad(const std::string& unitId);

  /// Loads asked of the SDK so far for `unitId` (tests).
  int loadRequests(const std::string& unitId) const;
  /// Unit ids of the loads so far, oldest first, at most the last 256 (tests).
  std::vector<std::string> loadLog() const;

 private:
  AdSandbox& sandbox_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> waiting_;
  std::map<std::string, int> loadRequests_;
  std::vector<std::string> loadLog_;
};

}  // namespace sdk
