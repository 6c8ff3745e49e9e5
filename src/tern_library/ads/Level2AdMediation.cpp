/*
 * Keeps one AdMob interstitial and one AdMob rewarded ad, each bought at a price floor, beside the
 * ads that level 1 loads. A mediation load event records that ad's eCPM and a margin, Rebuild cuts
 * a window out of the sorted floor list, and Load and OnLoaded step through it until a unit fills.
 * The show methods then choose between the two sources. SDK callbacks do not touch the tier
 * directly: they queue work on handoff_, which checks that the tier still exists. Init has to run
 * first, because the search relies on the lists it sorts.
 */
#include "src/tern_library/ads/Level2AdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/OpenAppAdAdmob.h"

namespace Tern_Library::NET::Ads_core {

// The fields of one format's floor side, so the two formats run the same steps.
struct Level2AdMediation::Floors {
  bool rewarded;
  // The reference members alias the tier's own fields, so a Floors passed by value still writes to
  // the tier. It must not outlive the tier.
  bool& enabled;
  const std::vector<AdmobStructID>& list;
  double& maxEcpm;
  std::vector<AdmobStructID>& window;
  // Index into window of the floor being tried; -1 means the walk has nothing left.
  int& order;
  std::shared_ptr<sdk::AdmobFullscreenAd>& ad;
  double& ecpm;
  // True from the request until OnLoaded handles its result, which limits each format to one load
  // at a time.
  bool& loading;
};

Level2AdMediation::Floors Level2AdMediation::Inter() {
  // The values are matched to the struct by position. maxEcpm and ecpm are both double references,
  // so swapping them would still compile.
  return {false,         enableInterFloor, listInterstitialIds, _maxInterEcpm, _admobInterListIds, _admobInterOrder,
          _admobInterAd, _admobInterEcpm,  _admobInterIsLoading};
}

Level2AdMediation::Floors Level2AdMediation::Reward() {
  return {true,           enableRewardFloor,   listRewardIds,
          _maxRewardEcpm, admobReward_ListIds, _admobRewardOrder,
          _admobRewardAd, _admobRewardEcpm,    _admobRewardIsLoading};
}

std::vector<AdmobStructID> Level2AdMediation::EcpmSearch(const std::vector<AdmobStructID>& list, double target,
                                                         int jump) {
  // A negative jump would otherwise put `last` before `first`.
  if (jump <= 0) return {};
  // The binary search needs ascending values. With floors 2, 5, 8, 12, a target of 4.4 and a jump
  // of 2, it stops at 5 and the result is 5, 8; a jump of 10 is cut at the end of the list and
  // gives 5, 8, 12.
  const auto first = std::lower_bound(list.begin(), list.end(), target, [](const AdmobStructID& entry, double t) {
    return static_cast<double>(entry.value) < t;
  });
  const auto last = first + std::min<std::ptrdiff_t>(jump, list.end() - first);
  return {first, last};
}

void Level2AdMediation::Init(const NetworkInfor& netInfor) {
  Level1AdMediation::Init(netInfor);
  const AdmobInfor& admob = netInfor.admobInforIns;
  // Units with equal values keep their document order. Load walks from the end, so the later of
  // two equals is tried first.
  const auto byValue = [](const AdmobStructID& a, const AdmobStructID& b) { return a.value < b.value; };
  listInterstitialIds = admob.listInterstitialIds;
  std::stable_sort(listInterstitialIds.begin(), listInterstitialIds.end(), byValue);
  listRewardIds = admob.listRewardIds;
  std::stable_sort(listRewardIds.begin(), listRewardIds.end(), byValue);
  isPercentageAddedValue = admob.isPercentageAddedValue;
  addedValue = admob.addedValue;
  maxJump = admob.maxJump;
  enableInterFloor = admob.enableInterstitialFloor;
  enableRewardFloor = admob.enableRewardFloor;
}

// The margin a floor must add to the mediation's eCPM. With a maximum of 10 and addedValue 20, the
// percentage form gives 2, so floors start at 12; the absolute form gives 20, so they start at 30.
double Level2AdMediation::MarginOf(double maxEcpm) const {
  return isPercentageAddedValue ? maxEcpm * addedValue / 100.0 : addedValue;
}

// Uses the same sum as the search target in Rebuild, so a unit taken from the window passes on
// price as long as the maximum and margin have not changed. Equality counts: 12 beats a maximum of
// 10 with a margin of 2.
bool Level2AdMediation::BeatsMax(const Floors& f) const {
  return f.enabled && f.ad && f.ad->CanShowAd() && f.ecpm >= f.maxEcpm + deltaEcpm;
}

bool Level2AdMediation::AdmobInterIsReady() const {
  return _admobInterAd && _admobInterAd->CanShowAd();
}

// Looks at neither price nor the enable flag, so callers that care must test those themselves.
bool Level2AdMediation::AdmobRewardIsReady() const {
  return _admobRewardAd && _admobRewardAd->CanShowAd();
}

void Level2AdMediation::Rebuild(Floors f) {
  f.window = EcpmSearch(f.list, f.maxEcpm + deltaEcpm, maxJump);
  if (debuggable && !f.rewarded)
    for (const auto& entry : f.window) engine::LogDebug("Searching Admob Id: {} {}", entry.id, entry.value);
  // The window is sorted lowest first, so the walk starts at its last entry: three floors start at
  // 2. An empty window gives -1, which Load turns away.
  f.order = static_cast<int>(f.window.size()) - 1;
  Load(f);
}

void Level2AdMediation::Load(Floors f) {
  OpenAppAdAdmob* admob = OpenAppAdAdmob::Ins();
  if (!admob || !admob->isInitAdmobComplete) return;  // the next rebuild tries again
  // A held ad that still beats the mediation is kept rather than replaced, an order outside the
  // window ends the walk, and a load under way blocks a second one.
  if (BeatsMax(f) || f.order < 0 || f.order >= static_cast<int>(f.window.size()) || f.loading) return;
  f.loading = true;
  // An ad still held here failed BeatsMax, so it is released before its replacement is requested.
  if (f.ad) {
    f.ad->Destroy();
    f.ad.reset();
  }
  const AdmobStructID entry = f.window[static_cast<size_t>(f.order)];
  if (debuggable)
    engine::LogDebug("Loading the {} admob. Ecpm {}, Order {}", f.rewarded ? "reward" : "interstitial", entry.value,
                     f.order);
  engine::Ref<Level2AdMediation> self(this);
  const bool rewarded = f.rewarded;
  // The price travels with the request because a Rebuild may replace the window before the result
  // arrives, and the price recorded must be that of the unit requested.
  const double floor = entry.value;
  sdk::AdSandbox::Of(engine()).admob().Load(
      rewarded ? sdk::AdFormat::Rewarded : sdk::AdFormat::Interstitial, entry.id, {},
      [self, handoff = handoff_, rewarded, floor](const std::shared_ptr<sdk::AdmobFullscreenAd>& ad,
                                                  const std::optional<sdk::AdError>& error) {
        // The ad and error are copied into the queued work, since it runs after this callback's
        // reference parameters may be gone.
        handoff->Enqueue([self, rewarded, floor, ad, error] {
          if (Level2AdMediation* tier = self.get()) tier->OnLoaded(rewarded, ad, error, floor);
        });
      });
}

void Level2AdMediation::OnLoaded(bool rewarded, const std::shared_ptr<sdk::AdmobFullscreenAd>& ad,
                                 const std::optional<sdk::AdError>& error, double floor) {
  Floors f = rewarded ? Reward() : Inter();
  // Cleared before anything else because the failure path calls Load, which returns at once while
  // this is set.
  f.loading = false;
  const char* name = rewarded ? "Reward" : "Interstitial";
  // A null ad is what marks failure; the error is optional and used only for the log.
  if (!ad) {
    if (debuggable)
      engine::LogDebug("{} admob failed to load an ad. Ecpm {}, Order {}\nwith error : {}", name, floor, f.order,
                       error ? error->ToString() : "none");
    AdsManager::WriteOverlay("Floor eCPM: " + std::to_string(floor) + ", Order: " + std::to_string(f.order));
    // A window of three is tried at orders 2, 1 and 0. The next failure gives -1, so Load does
    // nothing and the format waits for another Rebuild.
    --f.order;
    Load(f);
    return;
  }
  f.ad = ad;
  // The price held is the unit's configured floor, not a figure reported by the network.
  f.ecpm = floor;
  if (debuggable)
    engine::LogDebug("{} admob loaded. Ecpm {}, Order {} \nwith response: {}", name, floor, f.order,
                     ad->ResponseInfo());
  engine::Ref<Level2AdMediation> self(this);
  // Builds a callback from a member function that takes only the format flag. The paid and failed
  // events carry an argument, so they are written out below and capture it by value.
  auto onMain = [self, handoff = handoff_, rewarded](void (Level2AdMediation::*handler)(bool)) {
    return [self, handoff, rewarded, handler] {
      handoff->Enqueue([self, rewarded, handler] {
        if (Level2AdMediation* tier = self.get()) (tier->*handler)(rewarded);
      });
    };
  };
  sdk::AdmobFullscreenEvents events;
  events.onAdFullScreenContentOpened = onMain(&Level2AdMediation::OnOpened);
  events.onAdClicked = onMain(&Level2AdMediation::OnClicked);
  events.onAdFullScreenContentClosed = onMain(&Level2AdMediation::OnClosed);
  events.onAdPaid = [self, handoff = handoff_, rewarded](const sdk::AdValue& value) {
    handoff->Enqueue([self, rewarded, value] {
      if (Level2AdMediation* tier = self.get()) tier->OnPaid(rewarded, value);
    });
  };
  events.onAdFullScreenContentFailed = [self, handoff = handoff_, rewarded](const sdk::AdError& e) {
    handoff->Enqueue([self, rewarded, e] {
      if (Level2AdMediation* tier = self.get()) tier->OnFailedToOpen(rewarded, e);
    });
  };
  ad->SetEvents(std::move(events));
}

void Level2AdMediation::OnOpened(bool rewarded) {
  if (rewarded) {
    Facade().CountRewardedShown();
    AdsManager::LogEvent("tern_rw_show", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
  } else {
    Facade().CountInterstitialShown();
    AdsManager::LogEvent("tern_fa_show", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
  }
}

void Level2AdMediation::OnClicked(bool rewarded) {
  if (rewarded) {
    AdsManager::LogEvent("tern_rw_click", {{"tern_ads_pos", AdsManager::LastRewardedPos}});
  } else {
    AdsManager::LogEvent("tern_fa_click", {{"tern_ads_pos", AdsManager::LastInterstitialPos}});
    if (debuggable) engine::LogDebug("Interstitial admob was clicked.");
  }
}

void Level2AdMediation::OnPaid(bool rewarded, const sdk::AdValue& value) {
  // The count is updated before the impression is filled in, so adsCount is read after this ad has
  // been counted.
  if (rewarded)
    AdsManager::SetRewardCount();
  else
    AdsManager::SetInterstitialCount();
  // AdMob reports revenue in millionths of the currency unit: 12,500 micros become 0.0125.
  AdImpression impression{"admob_sdk",
                          "",
                          "",
                          rewarded ? "REWARDED" : "INTER",
                          static_cast<double>(value.valueMicros) / 1'000'000.0,
                          value.currencyCode,
                          rewarded ? "Admob" : "AdMob"};
  impression.withPosition = true;
  impression.adsPos = rewarded ? AdsManager::LastRewardedPos : AdsManager::LastInterstitialPos;
  impression.adsCount = rewarded ? AdsManager::GetRewardCount() : AdsManager::GetInterstitialCount();
  Facade().ReportImpression(impression);
}

void Level2AdMediation::OnClosed(bool rewarded) {
  AdsManager::LogEvent(rewarded ? "tern_rw_finish" : "tern_fa_finish",
                       {{"tern_ads_pos", rewarded ? AdsManager::LastRewardedPos : AdsManager::LastInterstitialPos}});
  if (rewarded && debuggable) engine::LogDebug("Rewarded admob full screen content closed.");
  NoteFullscreenClosed();
  Floors f = rewarded ? Reward() : Inter();
  // The shown ad is spent, so its price must not make Load keep it. With a maximum of 10 and a
  // margin of 2, 0 fails against 12 and Rebuild goes on to fetch a new ad.
  f.ecpm = 0;
  Rebuild(f);
  if (isIgnoreBlockAOAfterAds) {
    AdsManager::WriteOverlay(rewarded ? "Show AO Max after RW admob" : "Show AO Max after FA admob");
    Max().Show(sdk::AdFormat::AppOpen, idOpenAds);
  }
}

void Level2AdMediation::OnFailedToOpen(bool rewarded, const sdk::AdError& error) {
  AdsManager::LogEvent(rewarded ? "tern_rw_failed" : "tern_fa_failed",
                       {{"tern_ads_pos", rewarded ? AdsManager::LastRewardedPos : AdsManager::LastInterstitialPos}});
  Rebuild(rewarded ? Reward() : Inter());
  if (debuggable)
    engine::LogDebug("{} admob failed to open full screen content with error : {}",
                     rewarded ? "Rewarded" : "Interstitial", error.ToString());
  AdsManager::WriteOverlay("Display fail with error: " + error.ToString());
}

// ---- the mediation's ads load and close --------------------------------------------------------

void Level2AdMediation::OnInterstitialLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) {
  Level1AdMediation::OnInterstitialLoadedEvent(unitId, info);
  if (!enableInterFloor) return;
  // Revenue is per impression and eCPM is per thousand, so 0.012 becomes 12. The maximum and
  // margin must both be set before Rebuild, which adds them to form its target.
  _maxInterEcpm = info.revenue * 1000.0;
  deltaEcpm = MarginOf(_maxInterEcpm);
  if (debuggable) engine::LogDebug("Loaded Inter Max Ecpm: {}", _maxInterEcpm);
  Rebuild(Inter());
}

void Level2AdMediation::OnInterstitialDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) {
  // The mediation's ad is used up, so a held floor ad now has to reach only the margin. Resetting
  // before the base handler keeps this line from wiping a value set by any load that handler
  // starts.
  _maxInterEcpm = 0;
  Level1AdMediation::OnInterstitialDismissedEvent(unitId, info);
}

void Level2AdMediation::OnRewardedLoadedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) {
  Level1AdMediation::OnRewardedLoadedEvent(unitId, info);
  // With the floor off, level 1 handles the event alone and the maximum stays untouched.
  if (!enableRewardFloor) return;
  _maxRewardEcpm = info.revenue * 1000.0;
  deltaEcpm = MarginOf(_maxRewardEcpm);
  if (debuggable) engine::LogDebug("Loaded Reward Admob Ecpm: {}", _maxRewardEcpm);
  Rebuild(Reward());
}

void Level2AdMediation::OnRewardedAdDismissedEvent(const std::string& unitId, const sdk::MaxAdInfo& info) {
  _maxRewardEcpm = 0;
  Level1AdMediation::OnRewardedAdDismissedEvent(unitId, info);
}

// ---- showing ------------------------------------------------------------------------------------

bool Level2AdMediation::IsFAReady() {
  // Makes the same price test as ShowForceAds, so a floor ad below the target does not by itself
  // make the format ready.
  return BeatsMax(Inter()) || Level1AdMediation::IsFAReady();
}

void Level2AdMediation::ShowForceAds() {
  if (!BeatsMax(Inter())) {
    Level1AdMediation::ShowForceAds();
    return;
  }
  NoteFullscreenShown();
  // BeatsMax has already established that the pointer is set.
  _admobInterAd->Show();
}

bool Level2AdMediation::IsRewardedReady() {
  // Looser than the interstitial test: a showable floor ad counts whatever its price.
  return Level1AdMediation::IsRewardedReady() || (enableRewardFloor && AdmobRewardIsReady());
}

void Level2AdMediation::ShowRewarded() {
  // A floor ad that no longer beats the mediation's still serves when the mediation has none:
  // the ready test promised the player a video.
  const bool useFloor =
      BeatsMax(Reward()) || (enableRewardFloor && AdmobRewardIsReady() && !Level1AdMediation::IsRewardedReady());
  // With a maximum of 10 and a margin of 2, a floor ad at 11 gives way to a ready mediation ad but
  // is shown when there is none.
  if (!useFloor) {
    Level1AdMediation::ShowRewarded();
    return;
  }
  // The ticket, the shown note and the marker are set up before Show, so they are in place
  // whenever its callbacks arrive.
  shownRewardTicket_->store(Facade().rewardTicket());
  NoteFullscreenShown();
  auto mark = RewardMarker();
  _admobRewardAd->Show([mark] { mark({}, {}); });
}

}  // namespace Tern_Library::NET::Ads_core
