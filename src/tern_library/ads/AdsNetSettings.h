#pragma once
// The ads' settings of the library's configuration asset "Configs SO": the app-open ad at start,
// the break-ad clock and the collapsible banner. Missing members keep these defaults.
#include <string>

namespace engine {
class Engine;
}

namespace Tern_Library::NET {

struct AdsNetSettings {
  static constexpr const char* kAssetName = "Configs SO";

  /// Show the ad network's app-open ad at start.
  bool useAppOpenAdmob = false;
  /// Never at the very first start of the installation.
  bool ignoreAppOpenFirstTime = false;
  /// How long start-up waits for that ad, seconds.
  float waitAppOpenTimer = 0;
  /// Its ad unit.
  std::string appOpenIdAdmobAndroid;
  /// The break-ad countdown counts real time, not game time.
  bool breakAdsIgnoreTimeScale = true;
  /// Mediation level 3 starts with a collapsible banner.
  bool isUseCollapByDefault = true;

  template <class V>
  void VisitFields(V& v) {
    v("useAppOpenAdmob", useAppOpenAdmob);
    v("ignoreAppOpenFirstTime", ignoreAppOpenFirstTime);
    v("waitAppOpenTimer", waitAppOpenTimer);
    v("appOpenIdAdmobAndroid", appOpenIdAdmobAndroid);
    v("breakAdsIgnoreTimeScale", breakAdsIgnoreTimeScale);
    v("isUseCollapByDefault", isUseCollapByDefault);
  }

  const std::string& AppOpenIdAdmob() const { return appOpenIdAdmobAndroid; }

  /// The engine's settings, read from the asset once; defaults when it is missing.
  static const AdsNetSettings& Of(engine::Engine& engine);
};

}  // namespace Tern_Library::NET
