#include "src/tern_library/ads/AdsManager.h"

#include "engine/core/Log.h"

namespace Tern_Library::NET {

namespace {
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}
bool pretendRewardedReady = false;
}  // namespace

void AdsManager::ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone) {
  Requests().push_back(pos);
  engine::LogDebug("interstitial requested at {}; no ad network", pos);
  if (actionDone) actionDone();
}

void AdsManager::ShowRewardVideo(const std::string& pos, const std::function<void()>& actionDone) {
  if (pretendRewardedReady) {
    engine::LogDebug("rewarded video at {}: pretended watched", pos);
    if (actionDone) actionDone();
    return;
  }
  // Without a tier nothing can be watched, so the reward never runs.
  engine::LogDebug("rewarded video requested at {}; no ad network", pos);
}

bool AdsManager::IsRewardedReady() {
  return pretendRewardedReady;
}

void AdsManager::SetRewardedReadyForTesting(bool ready) {
  pretendRewardedReady = ready;
}

const std::vector<std::string>& AdsManager::interstitialRequests() {
  return Requests();
}

void AdsManager::ClearRequests() {
  Requests().clear();
}

}  // namespace Tern_Library::NET
