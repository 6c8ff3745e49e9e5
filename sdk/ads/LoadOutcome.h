#pragma once
// What an ad load will bring, drawn from the sandbox profile when the load is asked for.
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

struct LoadOutcome {
  bool filled = false;
  double latencySeconds = 0;
  /// US dollars per thousand impressions.
  double ecpm = 0;
  std::string network;
  AdError error;
};

}  // namespace sdk
