#pragma once
// A native ad of the ad-network sandbox: the parts a game draws with its own widgets (texts, a
// star rating, whether it has an icon, an image and an AdChoices logo). The game registers what
// shows each part; the first registration counts the impression, which reports its paid value on
// an SDK thread. Every headline says it is a test ad.
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "sdk/ads/AdmobFullscreenAd.h"

namespace sdk {

class AdSandbox;

class AdmobNativeAd : public std::enable_shared_from_this<AdmobNativeAd> {
 public:
  enum class Part { Headline, Body, CallToAction, Advertiser, Price, Store, Icon, AdChoices, Image };

  AdmobNativeAd(AdSandbox& sandbox, std::string unitId, double ecpm, std::string network);
  AdmobNativeAd(const AdmobNativeAd&) = delete;
  AdmobNativeAd& operator=(const AdmobNativeAd&) = delete;

  const std::string& unitId() const { return unitId_; }
  std::string GetHeadlineText() const;
  std::string GetBodyText() const;
  std::string GetCallToActionText() const;
  std::string GetAdvertiserText() const;
  /// Empty: the ad has no price.
  std::string GetPrice() const { return {}; }
  std::string GetStore() const;
  double GetStarRating() const { return 3.6; }
  /// The sandbox sends no pictures, only the AdChoices logo.
  bool HasIcon() const { return false; }
  bool HasImage() const { return false; }
  bool HasAdChoicesLogo() const { return true; }

  void SetOnPaid(std::function<void(const AdValue&)> onPaid);
  /// `viewName` shows `part`; the first registration records the impression.
  void RegisterView(Part part, const std::string& viewName);
  /// The registered view of a part, empty when none (tests).
  std::string RegisteredView(Part part) const;
  /// Releases the ad; it reports nothing more.
  void Destroy();
  bool destroyed() const;

 private:
  AdSandbox& sandbox_;
  const std::string unitId_;
  const double ecpm_;
  const std::string network_;
  const uint64_t channel_;
  mutable std::mutex mutex_;
  std::function<void(const AdValue&)> onPaid_;
  std::map<Part, std::string> views_;
  bool impressionCounted_ = false;
  bool destroyed_ = false;
};

}  // namespace sdk
