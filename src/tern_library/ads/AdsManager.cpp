/*
 * Answers ad requests from process-wide state: interstitial placements are recorded, the banner is
 * a flag, and rewarded videos follow a test switch. Owning remove-ads stops the recording and the
 * banner but leaves rewarded requests alone. Callbacks run inside the request, before it returns.
 */
#include "src/tern_library/ads/AdsManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace Tern_Library::NET {

namespace {
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}
bool pretendRewardedReady = false;
bool banner = false;
constexpr const char* kRemoveAdsKey = "REMOVEADS";
}  // namespace

// While the flag is false each call reads the prefs again, so a purchase saved later is still
// noticed; once it is true they are not read. With no engine the flag alone decides.
bool AdsManager::IsRemoveAds() {
  // Owned this run, or by a saved purchase.
  if (!IAP_RemoveAds)
    if (engine::Engine* e = engine::Engine::Current()) IAP_RemoveAds = e->prefs().GetInt(kRemoveAdsKey) == 1;
  return IAP_RemoveAds;
}

void AdsManager::PurchaseRemoveAds() {
  IAP_RemoveAds = true;
  if (engine::Engine* e = engine::Engine::Current()) e->prefs().SetInt(kRemoveAdsKey, 1);
  banner = false;
}

void AdsManager::ShowBanner() {
  banner = !IsRemoveAds();
}

void AdsManager::HideBanner() {
  banner = false;
}

bool AdsManager::bannerShowing() {
  // Ownership is tested again because it can arrive after ShowBanner set the flag.
  return banner && !IsRemoveAds();
}

void AdsManager::ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone) {
  if (IsRemoveAds()) {
    engine::LogDebug("Request {} => Set off", pos);
    // The caller's flow goes on from this callback, so it runs here too, though the placement is
    // not recorded.
    if (actionDone) actionDone();
    return;
  }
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
