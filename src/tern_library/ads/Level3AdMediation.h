#pragma once
// Mediation level 3: level 2 with the mediation banner replaced by an ad network banner at the
// bottom of the screen. It can be requested as a collapsible banner (each request with a fresh
// request id), is refreshed after refreshTime seconds on screen, and loads from up to three unit
// ids, highest floor first; after a full failed pass (or one failure without the floors) it
// waits 20 seconds of real time and starts again from the top.
#include <memory>
#include <string>

#include "sdk/ads/AdmobBannerView.h"
#include "src/tern_library/ads/Level2AdMediation.h"

namespace Tern_Library::NET::Ads_core {

class Level3AdMediation : public Level2AdMediation {
 public:
  bool isUseCollapFloor = false;
  std::string bannerIdHi, bannerIdMe, bannerIdAll;
  /// Seconds a shown banner stays before it is refreshed; 0 or less never refreshes.
  int refreshTime = 0;
  bool isBannerShow = false;
  float timer = 0;
  bool IsCollapBanner = false;
  int _currentRequestOrder = 0;
  std::string _currentId;
  bool _isWaitingReloadAd = false;
  float _reloadTimer = 0;

  void Init(const NetworkInfor& netInfor) override;
  void ShowBanner() override;
  void HiddenBanner() override;
  void DestroyBanner() override;
  void Update() override;

  /// The banner view on screen or loading, if any (tests).
  const std::shared_ptr<sdk::AdmobBannerView>& bannerView() const { return bannerView_; }
  /// Asks for a banner now.
  void RequestBanner();

 protected:
  void InitializeBannerAds() override {}

 private:
  void UpdateId();
  engine::Routine RequestWhenAdmobReady();
  void OnBannerLoaded();
  void OnBannerFailed(const sdk::AdError& error);
  void OnBannerPaid(const sdk::AdValue& value);

  std::shared_ptr<sdk::AdmobBannerView> bannerView_;
  uint64_t bannerRequest_ = 0;
};

}  // namespace Tern_Library::NET::Ads_core
