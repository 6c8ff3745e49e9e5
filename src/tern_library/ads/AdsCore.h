#pragma once
// The abstract mediation tier behind the ads facade: loads and shows every full-screen and
// banner format. Exactly one tier runs per run, the one the network document names.
#include "engine/scene/Component.h"
#include "src/tern_library/ads/NetworkInfor.h"

namespace Tern_Library::NET::Ads_core {

class AdsCore : public engine::Component {
 public:
  /// Extra log lines.
  bool debuggable = false;

  /// Starts the tier with the network document's ids and settings.
  virtual void Init(const NetworkInfor& netInfor) = 0;
  /// Shows an interstitial if one is ready; nothing otherwise.
  virtual void ShowForceAds() = 0;
  virtual bool IsFAReady() = 0;
  /// Shows a rewarded video if one is ready; nothing otherwise.
  virtual void ShowRewarded() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void ShowBanner() = 0;
  virtual void HiddenBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual bool IsOpenAppReady() = 0;
  /// The app-open ad on resume.
  virtual void ShowOpenApp() = 0;
};

}  // namespace Tern_Library::NET::Ads_core
