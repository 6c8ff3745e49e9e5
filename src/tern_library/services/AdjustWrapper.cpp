/*
 * Reports ad and purchase revenue to the attribution service. Both calls follow one path: fetch
 * the service and the settings, pick the type names for the configured SDK generation, check that
 * those types exist, then send.
 */
#include "src/tern_library/services/AdjustWrapper.h"

#include "engine/app/Engine.h"
#include "sdk/attribution/AttributionService.h"
#include "src/tern_library/services/NetConfigsSO.h"

namespace Tern_Library::NET {

namespace {

struct TypeNames {
  const char* adRevenue;
  const char* event;
  const char* main;
};

// Any version other than Adjust_v4 gets the "AdjustSdk" names. They serve only for the HasType
// checks; the tracking calls do not use them.
TypeNames NamesFor(AdjustVersion version) {
  if (version == AdjustVersion::Adjust_v4)
    return {"com.adjust.sdk.AdjustAdRevenue", "com.adjust.sdk.AdjustEvent", "com.adjust.sdk.Adjust"};
  return {"AdjustSdk.AdjustAdRevenue", "AdjustSdk.AdjustEvent", "AdjustSdk.Adjust"};
}

// Null when no engine is running, which both callers treat as nothing to do.
sdk::AttributionService* Sdk() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &sdk::AttributionService::Of(*e) : nullptr;
}

}  // namespace

void AdjustWrapper::TrackAdRevenue(const std::string& platform, double adRev, const std::string& currencyCode,
                                   const std::string& adSource, const std::string& adsUnitName,
                                   const std::string& adsPlacment) {
  sdk::AttributionService* attribution = Sdk();
  const NetConfigsSO* settings = NetConfigsSO::ins();
  if (!attribution || !settings) return;
  const TypeNames names = NamesFor(settings->adjustVersion);
  // Both the revenue type and the main type must be present, otherwise the report is dropped
  // without a log line.
  if (!attribution->HasType(names.adRevenue) || !attribution->HasType(names.main)) return;
  attribution->TrackAdRevenue({platform, adRev, currencyCode, adSource, adsUnitName, adsPlacment});
}

void AdjustWrapper::TrackIAPRevenue(double localizedPrice, const std::string& isoCurrencyCode) {
  sdk::AttributionService* attribution = Sdk();
  const NetConfigsSO* settings = NetConfigsSO::ins();
  if (!attribution || !settings) return;
  const TypeNames names = NamesFor(settings->adjustVersion);
  if (!attribution->HasType(names.event) || !attribution->HasType(names.main)) return;
  // The price goes out unconverted, together with its own currency code.
  attribution->TrackEvent({settings->AdjustEventIAP(), localizedPrice, isoCurrencyCode});
}

}  // namespace Tern_Library::NET
