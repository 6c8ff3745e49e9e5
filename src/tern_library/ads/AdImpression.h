#pragma once
// One paid ad impression as an ad source reports it, for the analytics and attribution glue.
// Interstitial and rewarded impressions also carry the game's placement and the impression count.
#include <string>
#include <utility>

namespace Tern_Library::NET {

struct AdImpression {
  AdImpression() = default;
  AdImpression(std::string platform_, std::string unitName, std::string placement, std::string format, double revenue,
               std::string currency, std::string source)
      : platform(std::move(platform_)),
        adsUnitName(std::move(unitName)),
        adsPlacement(std::move(placement)),
        adFormat(std::move(format)),
        adRev(revenue),
        currencyCode(std::move(currency)),
        adSource(std::move(source)) {}

  std::string platform;
  std::string adsUnitName;
  std::string adsPlacement;
  std::string adFormat;
  /// Revenue of the impression in `currencyCode`.
  double adRev = 0;
  std::string currencyCode;
  std::string adSource;
  /// The placement and count below are set.
  bool withPosition = false;
  std::string adsPos;
  int adsCount = 0;
};

}  // namespace Tern_Library::NET
