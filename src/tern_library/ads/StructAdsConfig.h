#pragma once
// The ads document (remote value "ads_config"): which ad formats run, the banner's place, the
// app-open switches, and per placement whether an interstitial may show and at what interval.
// Keys are the field names; a missing key keeps the field's default, which switches its format
// off.
#include <string>
#include <string_view>
#include <vector>

namespace Tern_Library::NET {

enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };

struct BannerInfor {
  /// Banners allowed at all.
  bool isShow = false;
  /// Show a banner as soon as one is loaded.
  bool isAutoShow = false;
  BannerPosition pos = BannerPosition::BottomCenter;

  template <class V>
  void VisitFields(V& v) {
    v("isShow", isShow);
    v("isAutoShow", isAutoShow);
    v("pos", pos);
  }
};

struct AppOpenInfor {
  /// On resume, prefer the ad network's app-open ad when it is ready.
  bool isUseAllAdmob = false;
  /// Show an app-open ad when the application comes back to the foreground.
  bool isShowWhenResume = false;
  /// Show the mediation's app-open ad right after an interstitial or rewarded ad closes.
  bool isShowAfterFullScreenAds = false;
  /// Show the ad network's app-open ad right after the mediation's app-open ad closes.
  bool isShowAfterFullScreenAds2 = false;

  template <class V>
  void VisitFields(V& v) {
    v("isUseAllAdmob", isUseAllAdmob);
    v("isShowWhenResume", isShowWhenResume);
    v("isShowAfterFullScreenAds", isShowAfterFullScreenAds);
    v("isShowAfterFullScreenAds2", isShowAfterFullScreenAds2);
  }
};

/// The interstitial rule of one placement.
struct InterstitialInfor {
  std::string pos;
  bool isShow = false;
  /// Base interval in seconds.
  float timeShow = 0;

  template <class V>
  void VisitFields(V& v) {
    v("pos", pos);
    v("isShow", isShow);
    v("timeShow", timeShow);
  }
};

/// The timed break interstitial.
struct BreakAdsFA {
  bool isUse = false;
  /// Seconds before the break ad at which the warning runs.
  int notiBeforeBreakAd = 0;
  /// Seconds without a full-screen ad before the break ad.
  int timeShow = 0;

  template <class V>
  void VisitFields(V& v) {
    v("isUse", isUse);
    v("notiBeforeBreakAd", notiBeforeBreakAd);
    v("timeShow", timeShow);
  }
};

struct StructAdsConfig {
  BannerInfor banner;
  AppOpenInfor openApp;
  bool isEnableInterstitial = false;
  /// Lowest interval between two full-screen ads, seconds.
  float minTimeInterstitialShow = 0;
  /// Interval reduction per interstitial impression already seen, seconds.
  float decreaseInterTPI = 0;
  std::vector<InterstitialInfor> interstitial;
  BreakAdsFA breakAd;
  bool isEnableNative = false;

  template <class V>
  void VisitFields(V& v) {
    v("banner", banner);
    v("openApp", openApp);
    v("isEnableInterstitial", isEnableInterstitial);
    v("minTimeInterstitialShow", minTimeInterstitialShow);
    v("decreaseInterTPI", decreaseInterTPI);
    v("interstitial", interstitial);
    v("breakAd", breakAd);
    v("isEnableNative", isEnableNative);
  }

  /// The first rule of placement `pos` (exact comparison), or null.
  const InterstitialInfor* RuleOf(std::string_view pos) const;

  /// Reads the document. Unreadable text gives the default record (every format off); values
  /// that cannot be meant (negative intervals, a break ad with no time, an unknown banner
  /// position) are set to safe ones. Either way one log line says what happened.
  static StructAdsConfig Parse(std::string_view json);
};

}  // namespace Tern_Library::NET
