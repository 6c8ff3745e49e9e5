/*
 * Turns calls from the program into analytics events, looking up the shared services on each call
 * and holding no state of its own. The LogEvent overloads end in the vector one, which asks
 * Ready() for the service and drops the event when there is none. Both impression calls meet in
 * AdImpression, which filters the report, logs two events and then passes the revenue to
 * AdjustWrapper. SetUserProperty and EventCounts need only a running engine.
 */
#include "src/tern_library/services/FirebaseEvent.h"

#include <algorithm>
#include <cctype>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsService.h"
#include "src/tern_library/services/AdjustWrapper.h"
#include "src/tern_library/services/NetConfigsSO.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Tern_Library::NET {

namespace {

// The analytics service when events may be logged now.
sdk::AnalyticsService* Ready() {
  RemoteConfig* rc = RemoteConfig::Ins();
  engine::Engine* e = engine::Engine::Current();
  if (!rc || !rc->isFirebaseInitialized || !e) return nullptr;
  return &sdk::AnalyticsService::Of(*e);
}

bool Debuggable() {
  const NetConfigsSO* settings = NetConfigsSO::ins();
  return settings && settings->firebaseDebuggable;
}

// Works byte by byte on its own copy. The unsigned char parameter matters: std::tolower is
// undefined for negative values other than EOF, which a plain char can hold for non-ASCII text.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void FirebaseEvent::LogEvent(const std::string& eventName) {
  LogEvent(eventName, std::vector<Parameter>{});
}

void FirebaseEvent::LogEvent(const std::string& eventName, const Parameter& parameter) {
  LogEvent(eventName, std::vector<Parameter>{parameter});
}

void FirebaseEvent::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
  sdk::AnalyticsService* analytics = Ready();
  if (!analytics) return;
  analytics->LogEvent(eventName, parameters);
  // Written only after the event went to the service, so a dropped event leaves no line.
  if (Debuggable()) engine::LogInfo("<color=blue>FIREBASE EVENT:</color> {}", eventName);
}

void FirebaseEvent::SetUserProperty(const std::string& propertiesName, const std::string& value) {
  if (engine::Engine* e = engine::Engine::Current())
    sdk::AnalyticsService::Of(*e).SetUserProperty(propertiesName, value);
}

void FirebaseEvent::AdImpression(const std::string& platform, const std::string& adsUnitName,
                                 const std::string& adsPlacement, const std::string& adFormat, double adRev,
                                 const std::string& currencyCode, const std::string& adSource,
                                 const std::string* adsPos, int adsCount) {
  // The limit is 0.3f widened to double, about 0.30000001, and the test is strict: 0.3 passes and
  // 0.31 is dropped. Ready() is tested here so that attribution gets nothing either while events
  // cannot be logged.
  if (!RemoteConfig::Ins() || adRev > kMaxImpressionRevenue || !Ready() || adSource.empty()) return;
  // The placement goes to attribution only.
  std::vector<Parameter> parameters = {{"ad_platform", platform},  {"ad_unit_name", adsUnitName},
                                       {"ad_format", adFormat},    {"value", adRev},
                                       {"currency", currencyCode}, {"ad_source", adSource}};
  // The per-format event carries the position alone, without the count, or no parameters when
  // adsPos is null.
  std::vector<Parameter> formatParameters;
  if (adsPos) {
    parameters.emplace_back("tern_ads_pos", *adsPos);
    parameters.emplace_back("tern_ads_count", std::to_string(adsCount));
    formatParameters.emplace_back("tern_ads_pos", *adsPos);
  }
  LogEvent("ad_impression", parameters);
  // An adFormat of "Banner" gives "tern_ad_impression_banner".
  LogEvent("tern_ad_impression_" + Lower(adFormat), formatParameters);
  AdjustAdImpression(platform, adRev, currencyCode, adSource, adsUnitName, adsPlacement);
}

void FirebaseEvent::LogEventAdImpression(const std::string& platform, const std::string& adsUnitName,
                                         const std::string& adsPlacement, const std::string& adFormat, double adRev,
                                         const std::string& currencyCode, const std::string& adSource) {
  // The null position leaves out the count as well, so the 0 is not used.
  AdImpression(platform, adsUnitName, adsPlacement, adFormat, adRev, currencyCode, adSource, nullptr, 0);
}

void FirebaseEvent::LogEventAdImpressionPos(const std::string& platform, const std::string& adsUnitName,
                                            const std::string& adsPlacement, const std::string& adFormat, double adRev,
                                            const std::string& currencyCode, const std::string& adSource,
                                            const std::string& adsPos, int adsCount) {
  // The pointer is non-null even for an empty adsPos, so both position parameters are still sent.
  AdImpression(platform, adsUnitName, adsPlacement, adFormat, adRev, currencyCode, adSource, &adsPos, adsCount);
}

void FirebaseEvent::AdjustAdImpression(const std::string& platform, double adRev, const std::string& currencyCode,
                                       const std::string& adSource, const std::string& adsUnitName,
                                       const std::string& adsPlacment) {
  // Repeated from AdImpression because this method can also be called directly, and then without
  // the Ready() test.
  if (adRev > kMaxImpressionRevenue || adSource.empty()) return;
  AdjustWrapper::TrackAdRevenue(platform, adRev, currencyCode, adSource, adsUnitName, adsPlacment);
}

void FirebaseEvent::TrackScene(const std::string& sceneName) {
  // "Main Menu" is sent as "main_menu"; the log line below keeps the name as given.
  std::string screen = Lower(sceneName);
  std::replace(screen.begin(), screen.end(), ' ', '_');
  LogEvent("screen_view", {{"screen_name", screen}, {"screen_class", "GrocerActivity"}});
  if (Debuggable()) engine::LogInfo("<color=blue>FIREBASE LOG SCENE:</color> {}", sceneName);
}

std::map<std::string, int> FirebaseEvent::EventCounts() {
  engine::Engine* e = engine::Engine::Current();
  return e ? sdk::AnalyticsService::Of(*e).eventCounts() : std::map<std::string, int>{};
}

}  // namespace Tern_Library::NET
