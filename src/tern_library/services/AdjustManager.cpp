/*
 * Works out which ad network brought the player in and lets that choose the remote documents to
 * apply. Awake claims the single-instance slot and hooks up purchase revenue, Start launches
 * Detect, and Detect ends in CompleteDetected. The SDK answers through callbacks that only set
 * members, which the routines poll once per frame. UserSourceOrder joins the two halves:
 * SourceOrderOf produces it and CompleteDetected uses it as an index.
 */
#include "src/tern_library/services/AdjustManager.h"

#include <cctype>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "src/tern_library/services/AdjustWrapper.h"
#include "src/tern_library/services/FirebaseEvent.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Tern_Library::NET {

namespace {

constexpr size_t kMaxNameLength = 30;
// Indexed by the result of SourceOrderOf, so the order here and the numbers there must change
// together.
constexpr const char* kVariantSuffixes[] = {"_google", "_applovin", "_mtg", "_unity"};

}  // namespace

std::string AdjustManager::ConvertString(std::string_view inputString) {
  if (inputString.empty()) return {};
  // Only one digit goes: "12 Unity-Ads" becomes "2_unityads", the hyphen being dropped further
  // down.
  if (std::isdigit(static_cast<unsigned char>(inputString.front()))) inputString.remove_prefix(1);
  std::string out;
  for (const char c : inputString) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '_')
      out += '_';
    else if (u < 128 && std::isalnum(u))
      out += static_cast<char>(std::tolower(u));
    // Counts the characters kept, not those read, so dropped ones do not use up the limit.
    if (out.size() == kMaxNameLength) break;
  }
  return out;
}

// The search is case-sensitive and relies on ConvertString having lower-cased the name. "time_out"
// matches nothing and gives -1.
int AdjustManager::SourceOrderOf(std::string_view networkName) {
  auto has = [&](std::string_view part) { return networkName.find(part) != std::string_view::npos; };
  if (networkName.empty()) return -1;
  if (has("google")) return 0;
  if (has("applovin")) return 1;
  if (has("mintegral") || has("mtg")) return 2;
  if (has("unity")) return 3;
  return -1;
}

void AdjustManager::Awake() {
  // A later instance only marks itself: it adds no purchase listener, so revenue is not reported
  // twice, and its Start does nothing.
  if (AdjustManager* first = _ins.get(); first && first != this) {
    duplicate_ = true;
    return;
  }
  _ins = this;
  engine().scenes().DontDestroyOnLoad(node());
  // Granted, not merely completed: a purchase the store delivers again is not revenue again.
  IAP::IAPManager::PurchaseGrantedListener.AddListener(
      [](const IAP::IAPPurchaseResult& result) {
        if (const auto& product = result.PurchasedProduct)
          AdjustWrapper::TrackIAPRevenue(product->localizedPrice, product->isoCurrencyCode);
      },
      this);
}

void AdjustManager::Start() {
  if (duplicate_) return;
  StartRoutine(Detect());
}

void AdjustManager::OnDestroy() {
  // A duplicate being destroyed must not empty the slot held by the first instance.
  if (_ins.get() == this) _ins.reset();
}

// Runs apart from Detect, so an attribution that arrives after the wait has run out still reaches
// the listeners, although NetworkName then stays "time_out".
engine::Routine AdjustManager::Notify() {
  // Frame by frame: g++ 12 destroys a WaitUntil temporary of a co_await twice.
  while (!AttributionFromAdjustReady) co_await engine::NextFrame{};
  OnNetworkReady.Invoke();
}

engine::Routine AdjustManager::Detect() {
  auto& attribution = sdk::AttributionService::Of(engine());
  engine::Ref<AdjustManager> self(this);
  const double askedSince = time().time();
  while (!_isEnable && time().time() - askedSince < kSourceWaitSeconds) {
    // Asked again on each pass until one answer is yes. The callback holds a Ref rather than a
    // bare pointer, so an answer that comes after the component has gone is dropped.
    attribution.IsEnabled([self](bool enabled) {
      if (AdjustManager* m = self.get(); m && enabled) m->_isEnable = true;
    });
    co_await engine::NextFrame{};
  }

  if (_isEnable) {
    attribution.GetAttribution([self](const sdk::AttributionRecord& record) {
      if (AdjustManager* m = self.get()) {
        m->AdjustAttri = record;
        m->AttributionFromAdjustReady = true;
      }
    });
    StartRoutine(Notify());
    const double start = time().time();
    // Tested before the clock, so an answer in the frame the wait runs out still counts.
    while (!AttributionFromAdjustReady && time().time() - start < kSourceWaitSeconds) co_await engine::NextFrame{};
  } else {
    engine::LogWarning("attribution: the SDK did not report itself enabled within {} s", kSourceWaitSeconds);
  }
  NetworkName = AttributionFromAdjustReady ? ConvertString(AdjustAttri.network) : "time_out";
  // The check's answer, not its success: without the platform the configuration still runs.
  while (!RemoteConfig::Ins() || !RemoteConfig::Ins()->dependencyChecked) co_await engine::NextFrame{};

  UserSourceOrder = SourceOrderOf(NetworkName);
  FirebaseEvent::SetUserProperty("tern_network", NetworkName.empty() ? "blank" : NetworkName);

  co_await engine::WaitRealSeconds{0.1f};
  RemoteConfig* rc = RemoteConfig::Ins();
  if (!rc) co_return;
  rc->InitializeRemoteConfig();
  while (RemoteConfig::Ins() && !RemoteConfig::Ins()->isDataFetched) co_await engine::NextFrame{};
  CompleteDetected();
}

void AdjustManager::CompleteDetected() {
  RemoteConfig* rc = RemoteConfig::Ins();
  if (!rc) return;
  // Set for known and unknown sources alike, but not when the remote configuration has gone.
  completed = true;
  if (UserSourceOrder < 0) {
    rc->CannotDetectUserFetchComplete();
    return;
  }
  // For example, the network "Google Ads" becomes "google_ads", gets order 0 and selects
  // "custom_config_google" and "ads_config_google".
  const std::string suffix = kVariantSuffixes[UserSourceOrder];
  const std::string& custom = *rc->Field("custom_config" + suffix);
  const std::string& ads = *rc->Field("ads_config" + suffix);
  if (!custom.empty()) rc->custom_config = custom;
  if (!ads.empty()) rc->ads_config = ads;
  rc->ApplyAdsAndComplete();
}

}  // namespace Tern_Library::NET
