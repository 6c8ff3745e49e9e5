#include "src/tern_library/ads/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "src/tern_library/ads/AdsComponents.h"
#include "src/tern_library/ads/BreakAdsInterstitial.h"
#include "src/tern_library/ads/Level1AdMediation.h"
#include "src/tern_library/ads/Level2AdMediation.h"
#include "src/tern_library/ads/Level3AdMediation.h"
#include "src/tern_library/ads/native/NativeBannerManager.h"
#include "src/tern_library/ads/native/NativeManager.h"
#include "src/tern_library/common/DDOL.h"

namespace Tern_Library::NET {

namespace {

constexpr const char* kRemoveAdsKey = "REMOVEADS";
constexpr const char* kInterstitialCountKey = "Interstitial count";
constexpr const char* kRewardCountKey = "Reward count";
constexpr const char* kLastVersionKey = "LastVersion";
// Diagnostics keep only their latest lines, however long the run.
constexpr size_t kOverlayLines = 64;
constexpr size_t kRequestLog = 32;

engine::Ref<AdsManager> instance;
std::deque<std::string> overlay;
std::vector<std::string> requests;
bool pretendRewardedReady = false;
bool bannerWanted = false;

// The hand-off queue as SDK threads see it: they may ask for it while the facade comes and goes.
std::mutex handoffMutex;
std::shared_ptr<AdsHandoff> currentHandoff;

engine::PrefStore* Prefs() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &e->prefs() : nullptr;
}

/// The built-in document of a remote key, "" when it is missing.
std::string BuiltInDocument(engine::Engine& e, const std::string& key) {
  const std::string path = "remote/" + key + ".json";
  auto text = e.assets().ReadText(path);
  if (!text) engine::LogWarning("ads: the built-in document {} is missing", path);
  return text.value_or("");
}

}  // namespace

AdsManager* AdsManager::Ins() {
  AdsManager* ads = instance.get();
  return ads && !ads->duplicate_ ? ads : nullptr;
}

AdsManager* AdsManager::Preload(bool startWithBuiltInDocuments) {
  RegisterAdsComponents();
  AdsManager* ads = Ins();
  engine::Engine* e = engine::Engine::Current();
  if (!ads && e) {
    Common::DDOL* hub = Common::DDOL::Instance();
    engine::SceneNode* parent = hub ? &hub->node() : nullptr;
    engine::Scene& scene = parent ? parent->scene() : e->scenes().persistent();
    if (!engine::SceneBuilder::Instantiate(*e, scene, kTemplate, parent))
      engine::LogError("ads: the template \"{}\" is missing; no ads this run", kTemplate);
    ads = Ins();
  }
  if (ads && e && startWithBuiltInDocuments && !ads->mediationStarted_) {
    InitDataNetwork(BuiltInDocument(*e, "dataNetwork"));
    InitAdsConfig(BuiltInDocument(*e, "ads_config"));
    InitMediation();
  }
  return ads;
}

// ---- life cycle -----------------------------------------------------------------------------------

void AdsManager::Awake() {
  if (Ins() && Ins() != this) {
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  instance = this;
  if (!node().parent()) engine().scenes().DontDestroyOnLoad(node());
  IAP_RemoveAds = engine().prefs().GetInt(kRemoveAdsKey, 0) == 1;
  OpenAdAction = EOAAction::NONE;
  LastInterstitialPos.clear();
  LastRewardedPos.clear();
  handoff_ = std::make_shared<AdsHandoff>();
  {
    std::lock_guard lock(handoffMutex);
    currentHandoff = handoff_;
  }
  engine::Ref<AdsManager> self(this);
  sceneListener_ = engine().scenes().AddSceneLoadedListener([self](const std::string&) {
    if (AdsManager* ads = self.get()) ads->DropPendingReward();
  });
}

void AdsManager::Start() {
  if (duplicate_) return;
  const std::string version = engine().device().appVersion;
  lastVersion = engine().prefs().GetString(kLastVersionKey, version);
  engine().prefs().SetString(kLastVersionKey, version);
  StartRoutine(CountPlayTime());
  StartRoutine(ReportUpdate());
  // The engine sends no resume when the application opens; the platform would, and that first
  // notification only marks the start.
  OnApplicationPause(false);
}

void AdsManager::OnDestroy() {
  if (duplicate_) return;
  engine().scenes().RemoveSceneLoadedListener(sceneListener_);
  std::lock_guard lock(handoffMutex);
  if (currentHandoff == handoff_) currentHandoff.reset();
}

engine::Routine AdsManager::CountPlayTime() {
  for (;;) {
    co_await engine::WaitRealSeconds{0.5f};
    if (!engine().paused()) playTime_ += 0.5f;
  }
}

engine::Routine AdsManager::ReportUpdate() {
  co_await engine::WaitUntil{[] { return !isAnalyticsReady || isAnalyticsReady(); }};
  const std::string version = engine().device().appVersion;
  if (lastVersion != version) LogEvent("tern_update", {{"version", version}, {"last_version", lastVersion}});
}

void AdsManager::Update() {
  if (duplicate_) return;
  // The reward first, then at most one queued item: SDK work trickles into the frames.
  if (const uint64_t earned = handoff_->TakeRewardEarned(); earned != 0 && earned == rewardTicket_ && rwAction_) {
    std::function<void()> reward = std::move(rwAction_);
    rwAction_ = nullptr;
    ++stats_.rewardsGranted;
    reward();
  }
  if (std::function<void()> work = handoff_->Take()) work();
}

void AdsManager::DropPendingReward() {
  // The callback belongs to the scene just left.
  rwAction_ = nullptr;
  ++rewardTicket_;
}

void AdsManager::OnApplicationPause(bool pause) {
  if (!pause && !duplicate_) Resume();
}

void AdsManager::Resume() {
  if (firstTimeOpenApp_) {
    firstTimeOpenApp_ = false;
    return;
  }
  if (debuggable)
    engine::LogDebug("Show open ads when resume {}", adsConfig_.openApp.isShowWhenResume ? "True" : "False");
  if (!adsConfig_.openApp.isShowWhenResume || !adsCoreIns_ || IAP_RemoveAds) return;
  if (ignoreAppOpenAction) OpenAdAction = EOAAction::NONE;
  if (OpenAdAction != EOAAction::NONE) {
    WriteOverlay(fmt::format("Open ads ignore by {}", OpenAdAction == EOAAction::RATE ? "RATE" : "IAP"));
    OpenAdAction = EOAAction::NONE;
    return;
  }
  adsCoreIns_->ShowOpenApp();
}

// ---- initialisation -----------------------------------------------------------------------------

void AdsManager::InitDataNetwork(const std::string& json) {
  AdsManager* ads = Ins();
  if (!ads) return;
  NetworkInfor parsed = NetworkInfor::Parse(json);
  if (ads->mediationStarted_) {
    engine::LogInfo("ads: a tier already runs; the new network document applies from the next start");
    return;
  }
  ads->netInfor_ = std::move(parsed);
}

void AdsManager::InitAdsConfig(const std::string& json) {
  AdsManager* ads = Ins();
  if (!ads) return;
  ads->adsConfig_ = StructAdsConfig::Parse(json);
  // The break ad's countdown starts from the document that applies.
  if (BreakAdsInterstitial* breakAds = BreakAdsInterstitial::Ins()) breakAds->WaitToShow();
}

void AdsManager::InitMediation() {
  AdsManager* ads = Ins();
  if (!ads || ads->mediationStarted_) return;
  ads->mediationStarted_ = true;
  const int type = ads->netInfor_.typeMediation;
  switch (type) {
    case 0:
      ads->adsCoreIns_ = ads->MaxMediationIns.get();
      break;
    case 1:
      ads->adsCoreIns_ = ads->MaxVsAdmobFloorIns.get();
      break;
    case 2:
      ads->adsCoreIns_ = ads->MaxVsAdmobFloorVsCollapIns.get();
      break;
    default:
      engine::LogWarning("ads stay off: the network document names mediation tier {} (known: 0, 1, 2)", type);
      return;
  }
  if (!ads->adsCoreIns_) {
    engine::LogWarning("ads stay off: the facade has no component for mediation tier {}", type);
    return;
  }
  if (ads->debuggable) engine::LogDebug("Start init mediation {}", type);
  ads->adsCoreIns_->Init(ads->netInfor_);
  if (auto* native = ads->NativeNormalManagerIns.get(); native && native->enabled())
    native->Init(ads->netInfor_.nativeInforsIns);
  if (auto* banner = ads->NativeBannerManagerIns.get(); banner && banner->enabled())
    banner->Init(ads->netInfor_.nativeBannerInforsIns);
}

void AdsManager::AdsEnqueueCallback(std::function<void()> action) {
  if (!action) return;
  std::shared_ptr<AdsHandoff> handoff;
  {
    std::lock_guard lock(handoffMutex);
    handoff = currentHandoff;
  }
  if (handoff) handoff->Enqueue(std::move(action));
}

// ---- interstitials ------------------------------------------------------------------------------

bool AdsManager::IntervalPassed(const InterstitialInfor& rule, float* delta, float* interval) const {
  const float count = static_cast<float>(GetInterstitialCount());
  *interval = std::max(adsConfig_.minTimeInterstitialShow, rule.timeShow - adsConfig_.decreaseInterTPI * count);
  *delta = playTime_ - lastTime;
  return *delta >= *interval;
}

void AdsManager::ShowInterstitial(const std::string& pos, const std::function<void()>& actionDone) {
  if (!IsRemoveAds()) {
    requests.push_back(pos);
    if (requests.size() > kRequestLog) requests.erase(requests.begin());
  }
  AdsManager* ads = Ins();
  std::string note;
  if (ignoreInterstitial) {
    note = " => Ignore by script editor";
  } else if (IAP_RemoveAds || !ads || !ads->adsCoreIns_ || !ads->adsConfig_.isEnableInterstitial) {
    note = " => Set off";
  } else {
    if (actionDone) actionDone();
    if (pos != kBreakAdsPos) {
      const InterstitialInfor* rule = ads->adsConfig_.RuleOf(pos);
      if (!rule || !rule->isShow) {
        WriteOverlay("Request " + pos + " => Struct ads ignore");
        return;
      }
      float delta = 0, interval = 0;
      if (!ads->IntervalPassed(*rule, &delta, &interval)) {
        WriteOverlay(fmt::format("Request {} => Delta time: {} < Interval: {}", pos, delta, interval));
        return;
      }
    }
    LogEvent("tern_fa_show_ready", {{"tern_ads_pos", pos}});
    if (!ads->adsCoreIns_->IsFAReady()) LogEvent("tern_fa_show_notready", {{"tern_ads_pos", pos}});
    LastInterstitialPos = pos;
    ads->adsCoreIns_->ShowForceAds();
    WriteOverlay("Request " + pos + " => Success request");
    return;
  }
  WriteOverlay("Request " + pos + note);
  if (actionDone) actionDone();
}

bool AdsManager::IsCanShowInterstitial(const std::string& pos) {
  AdsManager* ads = Ins();
  if (ignoreInterstitial || IAP_RemoveAds || !ads || !ads->adsCoreIns_ || !ads->adsConfig_.isEnableInterstitial)
    return false;
  const InterstitialInfor* rule = ads->adsConfig_.RuleOf(pos);
  if (!rule || !rule->isShow) return false;
  float delta = 0, interval = 0;
  return ads->IntervalPassed(*rule, &delta, &interval);
}

// ---- rewarded videos ----------------------------------------------------------------------------

void AdsManager::ShowRewardVideo(const std::string& pos, const std::function<void()>& actionDone) {
  if (ignoreReward) {
    WriteOverlay("Request " + pos + " => Ignore by script");
    if (actionDone) actionDone();
    return;
  }
  AdsManager* ads = Ins();
  if (!ads || !ads->adsCoreIns_) return;
  LogEvent("tern_rw_show_ready", {{"tern_ads_pos", pos}});
  if (!ads->adsCoreIns_->IsRewardedReady()) LogEvent("tern_rw_show_notready", {{"tern_ads_pos", pos}});
  ads->rwAction_ = actionDone;
  ++ads->rewardTicket_;  // a reward marked for an earlier show no longer pays
  LastRewardedPos = pos;
  ads->adsCoreIns_->ShowRewarded();
}

bool AdsManager::IsRewardedReady() {
  if (pretendRewardedReady) return true;
  AdsManager* ads = Ins();
  return ads && ads->adsCoreIns_ && ads->adsCoreIns_->IsRewardedReady();
}

void AdsManager::SetRewardedReadyForTesting(bool ready) {
  pretendRewardedReady = ready;
  ignoreReward = ready;
}

// ---- banners, app-open and native ---------------------------------------------------------------

void AdsManager::ShowBanner() {
  bannerWanted = !IsRemoveAds();
  AdsManager* ads = Ins();
  if (ads && ads->adsCoreIns_ && !IAP_RemoveAds && ads->adsConfig_.banner.isShow) ads->adsCoreIns_->ShowBanner();
}

void AdsManager::HideBanner() {
  bannerWanted = false;
  AdsManager* ads = Ins();
  if (ads && ads->adsCoreIns_ && !IAP_RemoveAds && ads->adsConfig_.banner.isShow) ads->adsCoreIns_->HiddenBanner();
}

bool AdsManager::IsOpenAppReady() {
  AdsManager* ads = Ins();
  return ads && ads->adsCoreIns_ && !IAP_RemoveAds && ads->adsCoreIns_->IsOpenAppReady();
}

bool AdsManager::IsActiveCollapBanner() {
  AdsManager* ads = Ins();
  if (!ads || IAP_RemoveAds) return false;
  auto* level3 = ads->MaxVsAdmobFloorVsCollapIns.get();
  return level3 && level3->IsCollapBanner;
}

void AdsManager::SetActiveCollapBanner(bool active) {
  AdsManager* ads = Ins();
  if (!ads || IAP_RemoveAds) return;
  if (auto* level3 = ads->MaxVsAdmobFloorVsCollapIns.get()) level3->IsCollapBanner = active;
}

namespace {
bool NativeAllowed(AdsManager* ads) {
  return ads && AdsManager::AdsCoreIns() && !AdsManager::IAP_RemoveAds && AdsManager::AdsConfig().isEnableNative;
}
}  // namespace

void AdsManager::ShowNormalNative(Native_custom::NativeUIManager* ui) {
  AdsManager* ads = Ins();
  if (!NativeAllowed(ads)) return;
  if (auto* manager = ads->NativeNormalManagerIns.get()) manager->ShowNative(ui);
}

void AdsManager::FinishNormalNative() {
  AdsManager* ads = Ins();
  if (!NativeAllowed(ads)) return;
  if (auto* manager = ads->NativeNormalManagerIns.get()) manager->FinishNative();
}

void AdsManager::ShowBannerNative(Native_custom::NativeUIManager* ui) {
  AdsManager* ads = Ins();
  if (!NativeAllowed(ads)) return;
  if (auto* manager = ads->NativeBannerManagerIns.get()) manager->ShowNative(ui);
}

void AdsManager::FinishBannerNative() {
  AdsManager* ads = Ins();
  if (!NativeAllowed(ads)) return;
  if (auto* manager = ads->NativeBannerManagerIns.get()) manager->FinishNative();
}

// ---- remove-ads ---------------------------------------------------------------------------------

bool AdsManager::bannerShowing() {
  return bannerWanted && !IsRemoveAds();
}

bool AdsManager::IsRemoveAds() {
  if (!IAP_RemoveAds)
    if (engine::PrefStore* prefs = Prefs()) IAP_RemoveAds = prefs->GetInt(kRemoveAdsKey, 0) == 1;
  return IAP_RemoveAds;
}

void AdsManager::PurchaseRemoveAds() {
  IAP_RemoveAds = true;
  bannerWanted = false;
  if (engine::PrefStore* prefs = Prefs()) prefs->SetInt(kRemoveAdsKey, 1);
  if (AdsManager* ads = Ins(); ads && ads->adsCoreIns_) ads->adsCoreIns_->DestroyBanner();
  WriteOverlay("Remove ads: owned");
}

void AdsManager::RevertPurchaseRemoveAds() {
  IAP_RemoveAds = false;
  if (engine::PrefStore* prefs = Prefs()) prefs->SetInt(kRemoveAdsKey, 0);
  ShowBanner();
  WriteOverlay("Remove ads: not owned");
}

// ---- counters, reports and diagnostics ----------------------------------------------------------

int AdsManager::GetInterstitialCount() {
  engine::PrefStore* prefs = Prefs();
  return prefs ? prefs->GetInt(kInterstitialCountKey, 0) : 0;
}

void AdsManager::SetInterstitialCount() {
  if (engine::PrefStore* prefs = Prefs()) prefs->SetInt(kInterstitialCountKey, GetInterstitialCount() + 1);
}

int AdsManager::GetRewardCount() {
  engine::PrefStore* prefs = Prefs();
  return prefs ? prefs->GetInt(kRewardCountKey, 0) : 0;
}

void AdsManager::SetRewardCount() {
  if (engine::PrefStore* prefs = Prefs()) prefs->SetInt(kRewardCountKey, GetRewardCount() + 1);
}

float AdsManager::PlayTime() {
  AdsManager* ads = Ins();
  return ads ? ads->playTime_ : 0;
}

Ads_core::AdsCore* AdsManager::AdsCoreIns() {
  AdsManager* ads = Ins();
  return ads ? ads->adsCoreIns_ : nullptr;
}

const StructAdsConfig& AdsManager::AdsConfig() {
  static const StructAdsConfig off;
  AdsManager* ads = Ins();
  return ads ? ads->adsConfig_ : off;
}

const NetworkInfor& AdsManager::NetInfor() {
  static const NetworkInfor none;
  AdsManager* ads = Ins();
  return ads ? ads->netInfor_ : none;
}

AdsRunStats AdsManager::Stats() {
  AdsManager* ads = Ins();
  return ads ? ads->stats_ : AdsRunStats{};
}

void AdsManager::FullscreenClosed() {
  lastTime = playTime_;
}

void AdsManager::ReportImpression(const AdImpression& impression) {
  stats_.revenue += impression.adRev;
  if (impression.adFormat == "BANNER") ++stats_.bannersShown;
  OnAdImpression.Invoke(impression);
}

void AdsManager::LogEvent(const std::string& name, const AdEventParams& params) {
  OnAdEvent.Invoke(name, params);
}

void AdsManager::WriteOverlay(const std::string& line) {
  overlay.push_back(line);
  if (overlay.size() > kOverlayLines) overlay.pop_front();
  if (AdsManager* ads = Ins(); ads && ads->debuggable) engine::LogDebug("ads: {}", line);
}

const std::deque<std::string>& AdsManager::overlayLines() {
  return overlay;
}

const std::vector<std::string>& AdsManager::interstitialRequests() {
  return requests;
}

void AdsManager::ClearRequests() {
  requests.clear();
}

}  // namespace Tern_Library::NET
