/*
 * Turns an ad format into its report text; a value outside the enum falls past the switch and
 * gives "UNKNOWN".
 */
#include "sdk/ads/AdTypes.h"

namespace sdk {

std::string_view AdFormatText(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::Native:
      return "NATIVE";
  }
  return "UNKNOWN";
}

}  // namespace sdk
