#pragma once
// Mediation level 2: level 1 plus ad network units bought at fixed eCPM floors for interstitial
// and rewarded ads. Whenever the mediation's ad of a format loads, the tier learns its eCPM and
// walks down the floors that beat it by a margin (at most maxJump of them, highest first), one
// load at a time, until one fills or the floors run out. At show time the floor ad is preferred
// while it still beats the mediation's ad. Banner and app-open units are level 1's.
#include <memory>
#include <optional>
#include <vector>

#include "sdk/ads/AdmobFullscreenAd.h"
#include "src/tern_library/ads/Level1AdMediation.h"

namespace Tern_Library::NET::Ads_core {

class Level2AdMediation : public Level1AdMediation {
 public:
  std::vector<AdmobStructID> listInterstitialIds, listRewardIds;
  bool isPercentageAddedValue = false;
  float addedValue = 0;
  int maxJump = 0;
  bool enableInterFloor = false;
  bool enableRewardFloor = false;
  double deltaEcpm = 0;
  double _maxInterEcpm = 0, _maxRewardEcpm = 0;
  std::vector<AdmobStructID> _admobInterListIds, admobReward_ListIds;
  int _admobInterOrder = -1, _admobRewardOrder = -1;
  double _admobInterEcpm = 0, _admobRewardEcpm = 0;
  bool _admobInterIsLoading = false, _admobRewardIsLoading = false;

  /// The floors to try for `target`, lowest first: the first floor at or above it and the ones
  /// after, at most `jump` in all; empty when every floor is below or `jump` is not positive.
  /// `list` is sorted by value.
  static std::vector<AdmobStructID> EcpmSearch(const std::vector<AdmobStructID>& list, double target, int jump);

  void Init(const NetworkInfor& netInfor) override;
  void ShowForceAds() override;
  bool IsFAReady() override;
  void ShowRewarded() override;
  bool IsRewardedReady() override;

  /// A floor ad is held and can be shown.
  bool AdmobInterIsReady() const;
  bool AdmobRewardIsReady() const;

 protected:
  void OnInterstitialLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) override;
  void OnInterstitialDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) override;
  void OnRewardedLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) override;
  void OnRewardedAdDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) override;

 private:
  /// One format's floor side; the two formats share everything else.
  struct Floors;
  Floors Inter();
  Floors Reward();

  bool BeatsMax(const Floors& f) const;
  void Rebuild(Floors f);
  void Load(Floors f);
  void OnLoaded(bool rewarded, const std::shared_ptr<sdk::AdmobFullscreenAd>& ad,
                const std::optional<sdk::AdError>& error, double floor);
  void OnOpened(bool rewarded);
  void OnClicked(bool rewarded);
  void OnPaid(bool rewarded, const sdk::AdValue& value);
  void OnClosed(bool rewarded);
  void OnFailedToOpen(bool rewarded, const sdk::AdError& error);
  double MarginOf(double maxEcpm) const;

  std::shared_ptr<sdk::AdmobFullscreenAd> _admobInterAd, _admobRewardAd;
};

}  // namespace Tern_Library::NET::Ads_core
