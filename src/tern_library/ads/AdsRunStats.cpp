/*
 * Copies the ad counters into a JSON object, keyed by field name.
 */
#include "src/tern_library/ads/AdsRunStats.h"

#include <cmath>

#include "engine/json/Json.h"

namespace Tern_Library::NET {

engine::Json AdsRunStats::ToJson() const {
  engine::Json json = engine::Json::MakeObject();
  json.Set("interstitialsShown", interstitialsShown);
  json.Set("rewardedShown", rewardedShown);
  json.Set("rewardsGranted", rewardsGranted);
  json.Set("bannersShown", bannersShown);
  // Rounds to six decimals, so 0.0123456789 is written as 0.012346.
  json.Set("revenue", std::round(revenue * 1e6) / 1e6);
  return json;
}

}  // namespace Tern_Library::NET
