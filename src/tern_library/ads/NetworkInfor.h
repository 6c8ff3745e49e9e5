#pragma once
// The network document (remote value "dataNetwork"): which mediation tier runs and the ad units
// and floors it uses. Keys are the field names; a missing key keeps the field's default. Unit
// ids and the SDK key are configuration of this document, never of the program.
#include <string>
#include <string_view>
#include <vector>

namespace Tern_Library::NET {

struct MaxMediationInfor {
  std::string maxSDKKey;
  /// App-open, interstitial, rewarded and banner units.
  std::string idOA, idFA, idRW, idBN;

  template <class V>
  void VisitFields(V& v) {
    v("maxSDKKey", maxSDKKey);
    v("idOA", idOA);
    v("idFA", idFA);
    v("idRW", idRW);
    v("idBN", idBN);
  }
};

/// An ad network unit bought at an eCPM floor.
struct AdmobStructID {
  std::string id;
  float value = 0;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("value", value);
  }
};

struct AdmobInfor {
  std::vector<AdmobStructID> listInterstitialIds;
  std::vector<AdmobStructID> listRewardIds;
  bool isUseCollapFloor = false;
  std::string bannerCollapIdHi, bannerCollapIdMe, bannerCollapId;
  /// Seconds a shown banner stays before it is refreshed; 0 never refreshes.
  int refreshCollapTime = 0;
  bool isPercentageAddedValue = false;
  float addedValue = 0;
  int maxJump = 0;
  bool enableInterstitialFloor = false;
  bool enableRewardFloor = false;

  template <class V>
  void VisitFields(V& v) {
    v("listInterstitialIds", listInterstitialIds);
    v("listRewardIds", listRewardIds);
    v("isUseCollapFloor", isUseCollapFloor);
    v("bannerCollapIdHi", bannerCollapIdHi);
    v("bannerCollapIdMe", bannerCollapIdMe);
    v("bannerCollapId", bannerCollapId);
    v("refreshCollapTime", refreshCollapTime);
    v("isPercentageAddedValue", isPercentageAddedValue);
    v("addedValue", addedValue);
    v("maxJump", maxJump);
    v("enableInterstitialFloor", enableInterstitialFloor);
    v("enableRewardFloor", enableRewardFloor);
  }
};

struct NativeInfor {
  bool isEnable = false;
  /// Seconds a shown native ad stays before it is refreshed; 0 never refreshes.
  float timeDestroy = 0;
  std::string hiID, meID, allID;

  template <class V>
  void VisitFields(V& v) {
    v("isEnable", isEnable);
    v("timeDestroy", timeDestroy);
    v("hiID", hiID);
    v("meID", meID);
    v("allID", allID);
  }
};

struct NetworkInfor {
  /// 0, 1 or 2: mediation level 1, 2 or 3; any other value runs no tier.
  int typeMediation = 0;
  MaxMediationInfor maxInforIns;
  AdmobInfor admobInforIns;
  NativeInfor nativeInforsIns;
  NativeInfor nativeBannerInforsIns;

  template <class V>
  void VisitFields(V& v) {
    v("typeMediation", typeMediation);
    v("maxInforIns", maxInforIns);
    v("admobInforIns", admobInforIns);
    v("nativeInforsIns", nativeInforsIns);
    v("nativeBannerInforsIns", nativeBannerInforsIns);
  }

  /// Reads the document. Unreadable text gives the default record (tier 0 without units, so no
  /// ad loads); units the tier needs but lacks, and negative times, are named in one log line
  /// (the formats without units stay off, the times are taken as 0).
  static NetworkInfor Parse(std::string_view json);
};

}  // namespace Tern_Library::NET
