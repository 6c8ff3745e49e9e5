#pragma once
// Forwards ad revenue and purchase revenue to the attribution SDK, addressing its types by name
// for the SDK generation of the settings (NetConfigsSO.adjustVersion), so the library works with
// either generation or with none: a missing type makes the call do nothing.
#include <string>

namespace Tern_Library::NET {

class AdjustWrapper {
 public:
  static void TrackAdRevenue(const std::string& platform, double adRev, const std::string& currencyCode,
                             const std::string& adSource, const std::string& adsUnitName,
                             const std::string& adsPlacment);
  /// Purchase revenue, under the purchase event token of the settings.
  static void TrackIAPRevenue(double localizedPrice, const std::string& isoCurrencyCode);
};

}  // namespace Tern_Library::NET
