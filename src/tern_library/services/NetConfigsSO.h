#pragma once
// The library's service settings, the configuration asset "Configs SO", and the built-in remote
// documents: assets/remote/<key>.json ("dataNetwork", "ads_config", "custom_config", ...), which
// the remote configuration uses on a first start without a fetched value. A document file wins
// over the asset's text field of the same document.
#include <map>
#include <optional>
#include <string>

namespace Tern_Library::NET {

enum class AdjustVersion { Adjust_v4 = 0, Adjust_v5 = 1 };

struct NetConfigsSO {
  static constexpr const char* kAssetName = "Configs SO";

  /// The asset of the running engine (defaults when the asset is missing); null without an engine.
  static NetConfigsSO* ins();

  /// Log every analytics event.
  bool firebaseDebuggable = false;
  bool useAdImpressionValue = false;
  /// Which attribution SDK generation the revenue calls address.
  AdjustVersion adjustVersion = AdjustVersion::Adjust_v5;
  std::string adjustEventIAPAndroid;
  std::string adjustEventIAPIOS;
  bool useAppOpenAdmob = false;
  bool ignoreAppOpenFirstTime = false;
  float waitAppOpenTimer = 0;
  std::string appOpenIdAdmobAndroid;
  std::string appOpenIdAdmobIOS;
  bool breakAdsIgnoreTimeScale = true;
  bool isUseCollapByDefault = true;
  std::string dataNetworkAndroid;
  std::string dataNetworkIOS;
  std::string adsConfigsAndroid;
  std::string adsConfigsIOS;
  std::string customConfigsAndroid;
  std::string customConfigsIOS;

  float WaitAppOpenTimer() const { return waitAppOpenTimer; }
  const std::string& AppOpenIdAdmob() const { return appOpenIdAdmobAndroid; }
  const std::string& AdjustEventIAP() const { return adjustEventIAPAndroid; }
  /// The built-in documents: assets/remote/<key>.json, else the asset's field.
  std::string DataNetworkDefault() const;
  std::string AdsConfigsDefault() const;
  std::string CustomConfigsDefault() const;

  /// The text of assets/remote/<key>.json, when there is one.
  static std::optional<std::string> BuiltInDocument(const std::string& key);

  template <class V>
  void VisitFields(V& v) {
    v("firebaseDebuggable", firebaseDebuggable);
    v("useAdImpressionValue", useAdImpressionValue);
    v("adjustVersion", adjustVersion);
    v("adjustEventIAPAndroid", adjustEventIAPAndroid);
    v("adjustEventIAPIOS", adjustEventIAPIOS);
    v("useAppOpenAdmob", useAppOpenAdmob);
    v("ignoreAppOpenFirstTime", ignoreAppOpenFirstTime);
    v("waitAppOpenTimer", waitAppOpenTimer);
    v("appOpenIdAdmobAndroid", appOpenIdAdmobAndroid);
    v("appOpenIdAdmobIOS", appOpenIdAdmobIOS);
    v("breakAdsIgnoreTimeScale", breakAdsIgnoreTimeScale);
    v("isUseCollapByDefault", isUseCollapByDefault);
    v("dataNetworkAndroid", dataNetworkAndroid);
    v("dataNetworkIOS", dataNetworkIOS);
    v("adsConfigsAndroid", adsConfigsAndroid);
    v("adsConfigsIOS", adsConfigsIOS);
    v("customConfigsAndroid", customConfigsAndroid);
    v("customConfigsIOS", customConfigsIOS);
  }
};

}  // namespace Tern_Library::NET
