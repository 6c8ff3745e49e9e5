/*
 * Drives the four MAX ad formats from SDK start-up through load, display, close and reload. Init
 * takes the unit ids and the hand-off queue, and once the SDK reports that it is initialised, each
 * format registers its listener and requests its first ad. Listener calls are queued to the main
 * thread, where the handlers update flags and retry counters, report to the facade and load the
 * next ad. The show methods refuse to work before Init, and the full-screen ones also set the
 * block that ShowOpenApp obeys.
 */
#include "src/tern_library/ads/Level1AdMediation.h"

#include <fmt/format.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdSandbox.h"
#include "src/tern_library/ads/AdRetryDelay.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/BreakAdsInterstitial.h"
#include "src/tern_library/ads/OpenAppAdAdmob.h"
#include "src/tern_library/common/DelayCallMaster.h"

namespace Tern_Library::NET::Ads_core {

namespace {
using sdk::AdFormat;
constexpr const char* kPlatform = "applovin_max_sdk";
// How long a resume after this tier's full-screen ad shows no app-open ad, game seconds.
constexpr float kResumeBlockSeconds = 4;
}  // namespace

sdk::MaxSdk& Level1AdMediation::Max() {
  return sdk::AdSandbox::Of(engine()).max();
}

AdsManager& Level1AdMediation::Facade() {
  return *AdsManager::Ins();
}

// The callers here raise their failure counter first, so `failures` is 1 after the first failed
// load.
void Level1AdMediation::RetryLater(int failures, std::function<void()> load) {
  StartRoutine(Common::DelayCallMaster::WaitAndDoIE(AdRetryDelay(failures), std::move(load)));
}

// Without a facade it returns before initialised_ is set, so the show, hide and readiness methods
// below do nothing or answer false.
void Level1AdMediation::Init(const NetworkInfor& netInfor) {
  if (!AdsManager::Ins()) {
    engine::LogError("ads: a mediation tier needs the ads facade");
    return;
  }
  const MaxMediationInfor& max = netInfor.maxInforIns;
  maxSDK = max.maxSDKKey;
  idFAMax = max.idFA;
  idRWMax = max.idRW;
  idBNMax = max.idBN;
  idOpenAds = max.idOA;
  const AppOpenInfor& openApp = AdsManager::AdsConfig().openApp;
  isIgnoreBlockAOAfterAds = openApp.isShowAfterFullScreenAds;
  isIgnoreBlockAOAfterAO = openApp.isShowAfterFullScreenAds2;
  // Must come before the first OnMain call: OnMain copies this pointer into the handler it
  // returns, and a handler made earlier would hold a null queue.
  handoff_ = Facade().handoff();
  initialised_ = true;
  // Without a key the tier still counts as initialised, but the SDK is not started and no format
  // is registered or loaded.
  if (maxSDK.empty()) return;  // the network document's reader already said so
  // Registered before InitializeSdk so that the completion event finds its listener.
  Max().SetInitializedListener(OnMain(&Level1AdMediation::OnSdkInitialized));
  Max().SetSdkKey(maxSDK);
  Max().InitializeSdk();
}

// Runs on the main thread through OnMain. The interstitial, rewarded and banner steps are virtual,
// so a derived tier can put its own in their place; the app-open step is fixed.
void Level1AdMediation::OnSdkInitialized() {
  isInitMaxComplete = true;
  InitializeAppOpenAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

// Counts only after NoteFullscreenClosed has switched the timer on. It adds scaled frame time, so
// the block lasts longer in real time when the game runs slowly and does not expire while game
// time stands still.
void Level1AdMediation::Update() {
  if (!isTimerBlockActive) return;
  blockAppOpenAdsTimer += time().deltaTime();
  if (blockAppOpenAdsTimer < kResumeBlockSeconds) return;
  isTimerBlockActive = false;
  isBlockAppOpenAfterAds = false;
  blockAppOpenAdsTimer = 0;
  if (debuggable) engine::LogDebug("Timeout block AO after fullscreen ads");
}

void Level1AdMediation::NoteFullscreenShown() {
  if (BreakAdsInterstitial* breakAds = BreakAdsInterstitial::Ins()) breakAds->WaitToShow();
  isBlockAppOpenAfterAds = true;
}

// Restarts the count from zero, so the four seconds are measured from the latest close.
void Level1AdMediation::NoteFullscreenClosed() {
  Facade().FullscreenClosed();
  isTimerBlockActive = true;
  blockAppOpenAdsTimer = 0;
}

// For banner and app-open impressions: it sends no position or count and leaves the interstitial
// and rewarded counters alone.
void Level1AdMediation::ReportRevenue(const sdk::MaxAdInfo& info) {
  Facade().ReportImpression(
      {kPlatform, info.adUnitIdentifier, info.placement, info.adFormat, info.revenue, "USD", info.networkName});
}

// The counter's setter runs before its getter fills adsCount, so the impression carries the count
// as it stands after this ad. The position is the last one requested for the format, read when the
// queued event runs on the main thread.
void Level1AdMediation::ReportFullscreenRevenue(const sdk::MaxAdInfo& info, bool rewarded) {
  if (rewarded)
    AdsManager::SetRewardCount();
  else
    AdsManager::SetInterstitialCount();
  AdImpression impression{kPlatform, info.adUnitIdentifier, info.placement, info.adFormat, info.revenue,
                          "USD",     info.networkName};
  impression.withPosition = true;
  impression.adsPos = rewarded ? AdsManager::LastRewardedPos : AdsManager::LastInterstitialPos;
  impression.adsCount = rewarded ? AdsManager::GetRewardCount() : AdsManager::GetInterstitialCount();
  Facade().ReportImpression(impression);
}

std::function<void(const std::string&, const sdk::MaxAdInfo&)> Level1AdMediation::RewardMarker() const {
  // Runs on the SDK thread: it only marks, with what it shares, never the tier itself.
  return [handoff = handoff_, ticket = shownRewardTicket_](const std::string&, const sdk::MaxAdInfo&) {
    // The ticket is loaded when the reward arrives, not when the handler is made, so the one
    // handler registered at start-up serves every later rewarded ad.
    handoff->MarkRewardEarned(ticket->load());
  };
}

// ---- AdsCore ------------------------------------------------------------------------------------

void Level1AdMediation::ShowForceAds() {
  // An ad that is not ready returns here, before the break countdown is restarted or the app-open
  // block is set.
  if (!initialised_ || !Max().IsReady(AdFormat::Interstitial, idFAMax)) return;
  NoteFullscreenShown();
  Max().Show(AdFormat::Interstitial, idFAMax, AdsManager::LastInterstitialPos);
}

bool Level1AdMediation::IsFAReady() {
  return initialised_ && Max().IsReady(AdFormat::Interstitial, idFAMax);
}

void Level1AdMediation::ShowRewarded() {
  if (!initialised_ || !Max().IsReady(AdFormat::Rewarded, idRWMax)) return;
  // Stored before Show, because the reward event may arrive on the SDK thread at any time
  // afterwards and must find this request's ticket rather than the previous one.
  shownRewardTicket_->store(Facade().rewardTicket());
  NoteFullscreenShown();
  Max().Show(AdFormat::Rewarded, idRWMax, AdsManager::LastRewardedPos);
}

bool Level1AdMediation::IsRewardedReady() {
  return initialised_ && !idRWMax.empty() && Max().IsReady(AdFormat::Rewarded, idRWMax);
}

void Level1AdMediation::ShowBanner() {
  if (!initialised_) return;
  Max().ShowBanner(idBNMax);
  // The SDK is asked to show the banner even before it has loaded, but the flag is set only for a
  // loaded one. OnBannerLoaded sets isLoadedBannerMax before it calls this method, so an automatic
  // show sets the flag as well.
  if (isLoadedBannerMax) isShowingBannerMax = true;
}

void Level1AdMediation::HiddenBanner() {
  if (!initialised_) return;
  Max().HideBanner(idBNMax);
  isShowingBannerMax = false;
}

void Level1AdMediation::DestroyBanner() {
  if (!initialised_) return;
  Max().DestroyBanner(idBNMax);
  isShowingBannerMax = false;
}

bool Level1AdMediation::IsOpenAppReady() {
  // Both conditions are needed: isOpenAppLoaded is cleared as soon as a new load is requested,
  // whatever the SDK still answers for the unit.
  return initialised_ && isOpenAppLoaded && Max().IsReady(AdFormat::AppOpen, idOpenAds);
}

void Level1AdMediation::ShowOpenApp() {
  if (!initialised_) return;
  OpenAppAdAdmob* admob = OpenAppAdAdmob::Ins();
  // Two cases suppress the ad: a recent full-screen ad of this tier, and an AdMob app-open ad that
  // has just been opened.
  if (isBlockAppOpenAfterAds || (admob && admob->isOpenAdsJustOpened)) return;
  AdsManager::WriteOverlay("Show AO Max resume application");
  // With isUseAllAdmob on, a ready AdMob ad takes the place of the MAX one; if it is missing or
  // not ready, the MAX ad is used.
  if (AdsManager::AdsConfig().openApp.isUseAllAdmob && admob && admob->IsAppOpenReady()) {
    admob->ShowAppOpenAd();
    return;
  }
  Max().Show(AdFormat::AppOpen, idOpenAds);
}

// ---- interstitial -------------------------------------------------------------------------------

void Level1AdMediation::InitializeInterstitialAds() {
  sdk::MaxAdListener l;
  l.onLoaded = OnMain(&Level1AdMediation::OnInterstitialLoadedEvent);
  l.onLoadFailed = OnMain(&Level1AdMediation::OnInterstitialFailedEvent);
  l.onDisplayed = OnMain(&Level1AdMediation::OnInterstitialDisplayedEvent);
  l.onDisplayFailed = OnMain(&Level1AdMediation::InterstitialFailedToDisplayEvent);
  l.onClicked = OnMain(&Level1AdMediation::OnInterstitialClickedEvent);
  l.onHidden = OnMain(&Level1AdMediation::OnInterstitialDismissedEvent);
  engine::Ref<Level1AdMediation> self(this);
  // Written out by hand because ReportFullscreenRevenue takes a flag and so does not fit OnMain.
  // It keeps the same rules: the info is copied into the queued call, and the tier is looked up
  // only on the main thread, where a destroyed one is skipped.
  l.onRevenuePaid = [handoff = handoff_, self](const std::string&, const sdk::MaxAdInfo& info) {
    handoff->Enqueue([self, info] {
      if (Level1AdMediation* tier = self.get()) tier->ReportFullscreenRevenue(info, false);
    });
  };
  // The listener goes in before the first load, so the result of that load is not missed.
  Max().SetListener(AdFormat::Interstitial, std::move(l));
  LoadInterstitial();
}

void Level1AdMediation::LoadInterstitial() {
  if (!idFAMax.empty()) Max().Load(AdFormat::Interstitial, idFAMax);
}

void Level1AdMediation::OnInterstitialLoadedEvent(const std::string&, const sdk::MaxAdInfo& info) {
  // A successful load ends the series of failures, so the next failure starts again from the delay
  // for 1.
  interstitialRetryAttempt = 0;
  if (debuggable) engine::LogDebug("Interstitial max loaded: {}", info.placement);
}

void Level1AdMediation::OnInterstitialFailedEvent(const std::string&, const sdk::AdError& error) {
  // Raised before the delay is computed, so the overlay text and RetryLater use the same number.
  ++interstitialRetryAttempt;
  const float delay = AdRetryDelay(interstitialRetryAttempt);
  if (debuggable) engine::LogDebug("Interstitial max failed to load with error code: {}", error.ToString());
  AdsManager::WriteOverlay("Load fail with ERROR: " + error.ToString());
  AdsManager::WriteOverlay(fmt::format("Load after {}s", delay));
  // The retry goes through the virtual LoadInterstitial, so a derived tier's override is used here
  // too.
  RetryLater(interstitialRetryAttempt, [this] { LoadInterstitial(); });
}

void Level1AdMediation::OnInterstitialDisplayedEvent(const std::string&, const sdk::MaxAdInfo&) {
  // Counted when the SDK confirms the display, so a request that fails to display is not counted
  // as shown.
  Facade().CountInterstitialShown();
  AdsManager::LogEvent("tern_fa_show", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
}

void Level1AdMediation::OnInterstitialClickedEvent(const std::string&, const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_fa_click", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
}

void Level1AdMediation::InterstitialFailedToDisplayEvent(const std::string&, const sdk::AdError& error,
                                                         const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_fa_failed", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
  if (debuggable) engine::LogDebug("Interstitial max failed to display with error code: {}", error.ToString());
  AdsManager::WriteOverlay("Display fail with ERROR: " + error.ToString());
  // The next ad is requested at once: this was a failed display, not a failed load, so the retry
  // counter and its delay are not involved.
  LoadInterstitial();
}

void Level1AdMediation::OnInterstitialDismissedEvent(const std::string&, const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_fa_finish", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
  NoteFullscreenClosed();
  LoadInterstitial();
  if (isIgnoreBlockAOAfterAds) {
    AdsManager::WriteOverlay("Show AO Max after FA");
    // Goes straight to the SDK because ShowOpenApp would refuse: the block set when the
    // interstitial was shown is still on at this point.
    Max().Show(AdFormat::AppOpen, idOpenAds);
  }
}

// ---- rewarded -----------------------------------------------------------------------------------

void Level1AdMediation::InitializeRewardedAds() {
  sdk::MaxAdListener l;
  l.onLoaded = OnMain(&Level1AdMediation::OnRewardedLoadedEvent);
  l.onLoadFailed = OnMain(&Level1AdMediation::OnRewardedAdFailedEvent);
  l.onDisplayed = OnMain(&Level1AdMediation::OnRewardedAdDisplayedEvent);
  l.onDisplayFailed = OnMain(&Level1AdMediation::OnRewardedAdFailedToDisplayEvent);
  l.onClicked = OnMain(&Level1AdMediation::OnRewardedAdClickedEvent);
  l.onHidden = OnMain(&Level1AdMediation::OnRewardedAdDismissedEvent);
  l.onRevenuePaid = OnMain(&Level1AdMediation::OnRewardedAdRevenuePaidEvent);
  auto mark = RewardMarker();
  auto received = OnMain(&Level1AdMediation::OnRewardedAdReceivedRewardEvent);
  // The mark is made at once on the SDK thread, so the earned reward does not wait for the
  // hand-off queue; the second call only queues the main-thread handler, which writes a log line.
  l.onRewardReceived = [mark, received](const std::string& unitId, const sdk::MaxAdInfo& info) {
    mark(unitId, info);
    received(unitId, info);
  };
  Max().SetListener(AdFormat::Rewarded, std::move(l));
  LoadRewardedAd();
}

void Level1AdMediation::LoadRewardedAd() {
  if (!idRWMax.empty()) Max().Load(AdFormat::Rewarded, idRWMax);
}

void Level1AdMediation::OnRewardedLoadedEvent(const std::string&, const sdk::MaxAdInfo& info) {
  rewardedRetryAttempt = 0;
  if (debuggable) engine::LogDebug("Rewarded max loaded: {}", info.placement);
}

void Level1AdMediation::OnRewardedAdFailedEvent(const std::string&, const sdk::AdError& error) {
  // Each format has its own counter, so failing rewarded loads do not lengthen the wait of the
  // interstitial, the banner or the app-open ad.
  ++rewardedRetryAttempt;
  const float delay = AdRetryDelay(rewardedRetryAttempt);
  if (debuggable) engine::LogDebug("Rewarded max failed to load with error code: {}", error.ToString());
  AdsManager::WriteOverlay("Load fail with Error: " + error.ToString());
  AdsManager::WriteOverlay(fmt::format("Load after {}s", delay));
  RetryLater(rewardedRetryAttempt, [this] { LoadRewardedAd(); });
}

void Level1AdMediation::OnRewardedAdDisplayedEvent(const std::string&, const sdk::MaxAdInfo&) {
  Facade().CountRewardedShown();
  AdsManager::LogEvent("tern_rw_show", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
}

void Level1AdMediation::OnRewardedAdClickedEvent(const std::string&, const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_rw_click", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
}

void Level1AdMediation::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::AdError& error,
                                                         const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_rw_failed", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
  if (debuggable) engine::LogDebug("Rewarded max failed to display with error code: {}", error.ToString());
  AdsManager::WriteOverlay("Display fail with Error: " + error.ToString());
  LoadRewardedAd();
}

// Closing the ad decides nothing about the reward, which depends only on the mark made in the
// reward event. What remains is the same sequence as for an interstitial: start the block's
// countdown, load the next ad, then optionally show an app-open ad.
void Level1AdMediation::OnRewardedAdDismissedEvent(const std::string&, const sdk::MaxAdInfo&) {
  AdsManager::LogEvent("tern_rw_finish", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
  NoteFullscreenClosed();
  if (debuggable) engine::LogDebug("Rewarded max dismissed {}", Facade().lastTime);
  LoadRewardedAd();
  if (isIgnoreBlockAOAfterAds) {
    AdsManager::WriteOverlay("Show AO Max after RW");
    Max().Show(AdFormat::AppOpen, idOpenAds);
  }
}

void Level1AdMediation::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::MaxAdInfo&) {
  // The reward itself was marked on the SDK thread; the facade pays it on its next frame.
  if (debuggable) engine::LogDebug("Rewarded max: reward received at {}", AdsManager::LastRewardedPos);
}

void Level1AdMediation::OnRewardedAdRevenuePaidEvent(const std::string&, const sdk::MaxAdInfo& info) {
  ReportFullscreenRevenue(info, true);
}

// ---- banner -------------------------------------------------------------------------------------

void Level1AdMediation::InitializeBannerAds() {
  // With the banner switched off or no unit id, no listener is registered and no banner is
  // created, so the retry chain never starts either.
  if (!AdsManager::AdsConfig().banner.isShow || idBNMax.empty()) return;
  sdk::MaxBannerListener l;
  l.onLoaded = OnMain(&Level1AdMediation::OnBannerLoaded);
  l.onLoadFailed = OnMain(&Level1AdMediation::OnBannerFailed);
  l.onRevenuePaid = OnMain(&Level1AdMediation::OnBannerRevenue);
  Max().SetBannerListener(std::move(l));
  CreateBanner();
}

// Used for the first banner and for each retry. The loaded flag is cleared first, so a ShowBanner
// call made before the new banner loads does not mark it as showing.
void Level1AdMediation::CreateBanner() {
  isLoadedBannerMax = false;
  // Any position other than BottomCenter puts the banner at the top.
  const bool bottom = AdsManager::AdsConfig().banner.pos == BannerPosition::BottomCenter;
  Max().CreateBanner(idBNMax, bottom ? sdk::AdPosition::Bottom : sdk::AdPosition::Top);
  Max().SetBannerExtraParameter(idBNMax, "adaptive_baner", "true");
}

void Level1AdMediation::OnBannerLoaded(const std::string&, const sdk::MaxAdInfo&) {
  isLoadedBannerMax = true;
  bannerRetryAttempt = 0;
  // Checked on each load rather than once at start-up, so a remove-ads purchase made while the
  // banner was loading still keeps it from appearing. An enabled native banner also prevents the
  // automatic show.
  if (AdsManager::AdsConfig().banner.isAutoShow && !AdsManager::NetInfor().nativeBannerInforsIns.isEnable &&
      !AdsManager::IAP_RemoveAds)
    ShowBanner();
}

void Level1AdMediation::OnBannerFailed(const std::string&, const sdk::AdError& error) {
  isLoadedBannerMax = false;
  ++bannerRetryAttempt;
  if (debuggable) engine::LogDebug("Banner max failed to load with error code: {}", error.ToString());
  AdsManager::WriteOverlay(fmt::format("Delay load {}s", AdRetryDelay(bannerRetryAttempt)));
  // A failed banner is created anew after the delay, unlike the full-screen formats, which only
  // repeat their load.
  RetryLater(bannerRetryAttempt, [this] { CreateBanner(); });
}

void Level1AdMediation::OnBannerRevenue(const std::string&, const sdk::MaxAdInfo& info) {
  ReportRevenue(info);
}

// ---- app-open -----------------------------------------------------------------------------------

void Level1AdMediation::InitializeAppOpenAds() {
  sdk::MaxAdListener l;
  l.onLoaded = OnMain(&Level1AdMediation::OnAppOpenLoaded);
  l.onLoadFailed = OnMain(&Level1AdMediation::OnAppOpenFailed);
  l.onDisplayFailed = OnMain(&Level1AdMediation::OnAppOpenDisplayFailed);
  l.onDisplayed = OnMain(&Level1AdMediation::OnAppOpenDisplayed);
  l.onHidden = OnMain(&Level1AdMediation::OnAppOpenHidden);
  l.onRevenuePaid = OnMain(&Level1AdMediation::OnAppOpenRevenue);
  Max().SetListener(AdFormat::AppOpen, std::move(l));
  LoadAppOpen();
}

void Level1AdMediation::LoadAppOpen() {
  // Cleared even when there is no unit id, so IsOpenAppReady answers false until OnAppOpenLoaded
  // confirms a new ad.
  isOpenAppLoaded = false;
  if (!idOpenAds.empty()) Max().Load(AdFormat::AppOpen, idOpenAds);
}

void Level1AdMediation::OnAppOpenLoaded(const std::string&, const sdk::MaxAdInfo&) {
  openAdsRetryAttempt = 0;
  isOpenAppLoaded = true;
}

void Level1AdMediation::OnAppOpenFailed(const std::string&, const sdk::AdError& error) {
  ++openAdsRetryAttempt;
  if (debuggable) engine::LogDebug("App open max failed to load with error code: {}", error.ToString());
  RetryLater(openAdsRetryAttempt, [this] { LoadAppOpen(); });
}

void Level1AdMediation::OnAppOpenDisplayFailed(const std::string&, const sdk::AdError& error, const sdk::MaxAdInfo&) {
  if (debuggable) engine::LogDebug("App open failed to display with error code: {}", error.ToString());
  // As with the other full-screen formats, a failed display asks for a new ad without delay.
  LoadAppOpen();
}

void Level1AdMediation::OnAppOpenDisplayed(const std::string&, const sdk::MaxAdInfo&) {
  if (debuggable) engine::LogDebug("App open Max Displayed");
}

void Level1AdMediation::OnAppOpenHidden(const std::string&, const sdk::MaxAdInfo&) {
  // Calls the facade directly instead of NoteFullscreenClosed, so closing an app-open ad does not
  // start the four-second countdown.
  Facade().FullscreenClosed();
  LoadAppOpen();
  if (isIgnoreBlockAOAfterAO) {
    AdsManager::WriteOverlay("Show AO admob after AO max");
    // Shows the AdMob ad without passing through ShowOpenApp, so neither the resume block nor
    // isOpenAdsJustOpened is consulted here.
    if (OpenAppAdAdmob* admob = OpenAppAdAdmob::Ins()) admob->ShowAppOpenAd();
  }
  if (debuggable) engine::LogDebug("App open Max Closed");
}

void Level1AdMediation::OnAppOpenRevenue(const std::string&, const sdk::MaxAdInfo& info) {
  ReportRevenue(info);
}

}  // namespace Tern_Library::NET::Ads_core
