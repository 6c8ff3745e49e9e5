#pragma once
// The game's gate in front of interstitial and rewarded ads (the player's level decides whether
// one is asked for); the coordinator supplies it.
#include <functional>

#include "src/core/Supplied.h"
#include "src/tern_library/ads/ConstValue.h"

namespace Game::Scripts {

class AdBreaks {
 public:
  /// An interstitial at `value`; `action` runs when no ad is asked for.
  virtual void CallInterAds(Tern_Library::NET::ConstValue::Inter value, const std::function<void()>& action = {}) = 0;
  /// A rewarded video; `action` is the reward. Without a ready video the player is told.
  virtual void CallRewardAds(Tern_Library::NET::ConstValue::Reward value, const std::function<void()>& action) = 0;

  /// The supplied gate, or null.
  static AdBreaks* Current() { return Supplied<AdBreaks>::Get(); }

 protected:
  ~AdBreaks() = default;
};

}  // namespace Game::Scripts
