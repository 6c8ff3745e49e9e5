#pragma once
// The static entry points through which the whole program logs analytics events and user
// properties, and the reports every ad source sends after each paid impression. Events are
// dropped silently until the service platform has been checked and found available
// (RemoteConfig.isFirebaseInitialized); user properties are set at once.
#include <map>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace Tern_Library::NET {

class FirebaseEvent {
 public:
  using Parameter = sdk::AnalyticsParameter;

  static void LogEvent(const std::string& eventName);
  static void LogEvent(const std::string& eventName, const Parameter& parameter);
  static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);
  static void SetUserProperty(const std::string& propertiesName, const std::string& value);

  /// A paid impression without the game's placement. Dropped above 0.3 per impression or without
  /// a source name; otherwise the ad-impression event, "tern_ad_impression_<format>", and the
  /// revenue forwarded to attribution.
  static void LogEventAdImpression(const std::string& platform, const std::string& adsUnitName,
                                   const std::string& adsPlacement, const std::string& adFormat, double adRev,
                                   const std::string& currencyCode, const std::string& adSource);
  /// The same with the game's placement and the impression count.
  static void LogEventAdImpressionPos(const std::string& platform, const std::string& adsUnitName,
                                      const std::string& adsPlacement, const std::string& adFormat, double adRev,
                                      const std::string& currencyCode, const std::string& adSource,
                                      const std::string& adsPos, int adsCount);
  /// Forwards an impression's revenue to attribution (same drops as above).
  static void AdjustAdImpression(const std::string& platform, double adRev, const std::string& currencyCode,
                                 const std::string& adSource, const std::string& adsUnitName,
                                 const std::string& adsPlacment);
  /// The screen-view event for a scene.
  static void TrackScene(const std::string& sceneName);

  /// Events logged in this run, by name (the run report's "events").
  static std::map<std::string, int> EventCounts();

  /// The largest revenue one impression may report: the single-precision 0.3.
  static constexpr double kMaxImpressionRevenue = static_cast<double>(0.3f);

 private:
  static void AdImpression(const std::string& platform, const std::string& adsUnitName, const std::string& adsPlacement,
                           const std::string& adFormat, double adRev, const std::string& currencyCode,
                           const std::string& adSource, const std::string* adsPos, int adsCount);
};

}  // namespace Tern_Library::NET
