#include "src/tern_library/ads/AdsManager.h"

#include "engine/core/Log.h"

namespace Tern_Library::NET {

namespace {
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}
}  // namespace

void AdsManager::ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone) {
  Requests().push_back(pos);
  engine::LogDebug("interstitial requested at {}; no ad network", pos);
  if (actionDone) actionDone();
}

void AdsManager::ShowRewardVideo(const std::string& pos, const std::function<void()>&) {
  // Without a tier nothing can be watched, so the reward never runs.
  engine::LogDebug("rewarded video requested at {}; no ad network", pos);
}

bool AdsManager::IsRewardedReady() {
  return false;
}

const std::vector<std::string>& AdsManager::interstitialRequests() {
  return Requests();
}

void AdsManager::ClearRequests() {
  Requests().clear();
}

}  // namespace Tern_Library::NET
