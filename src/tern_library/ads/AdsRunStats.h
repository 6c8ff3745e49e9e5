#pragma once
// What the ads did in this run, for the run report: full-screen ads and banners shown, rewards
// paid to the game, and the revenue of every impression.
#include <cstdint>

namespace engine {
class Json;
}

namespace Tern_Library::NET {

struct AdsRunStats {
  int64_t interstitialsShown = 0;
  int64_t rewardedShown = 0;
  int64_t rewardsGranted = 0;
  int64_t bannersShown = 0;
  /// Sum of the impressions' revenue (the sandboxes report US dollars).
  double revenue = 0;

  /// {"interstitialsShown": .., "rewardedShown": .., "rewardsGranted": .., "bannersShown": ..,
  ///  "revenue": ..} with the revenue rounded to a millionth.
  engine::Json ToJson() const;
};

}  // namespace Tern_Library::NET
