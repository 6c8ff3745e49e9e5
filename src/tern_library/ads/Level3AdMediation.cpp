/*
 * Runs the bottom banner on AdMob views, holding one at a time. RequestBanner is where a view is
 * created: it drops the old one, picks a unit from _currentRequestOrder, wires the events and
 * starts the load. A failure moves that order on or starts a wait, and a success resets it. Update
 * drives the two timers, one for retrying after failure and one for refreshing a shown banner, and
 * both lead back to RequestBanner.
 */
#include "src/tern_library/ads/Level3AdMediation.h"

#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/AdsNetSettings.h"
#include "src/tern_library/ads/OpenAppAdAdmob.h"

namespace Tern_Library::NET::Ads_core {

namespace {

constexpr float kReloadSeconds = 20;

/// A random GUID in its usual 36-character form. Its own generator: request ids must not use
/// up the game's seeded randomness.
std::string NewGuid() {
  // Seeded once, on the first call, and then shared by later calls.
  static std::mt19937_64 generator{std::random_device{}()};
  const uint64_t a = generator(), b = generator();
  // Lays out a version 4 GUID: the literal 4 is the version digit, and 0x8000 over 14 random bits
  // keeps the fourth group between 8000 and bfff, as the variant requires.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xfff,
                     0x8000 | ((b >> 48) & 0x3fff), b & 0xffffffffffffULL);
}

}  // namespace

void Level3AdMediation::Init(const NetworkInfor& netInfor) {
  Level2AdMediation::Init(netInfor);
  if (!initialised()) return;
  const AdmobInfor& admob = netInfor.admobInforIns;
  isUseCollapFloor = admob.isUseCollapFloor;
  bannerIdHi = admob.bannerCollapIdHi;
  bannerIdMe = admob.bannerCollapIdMe;
  bannerIdAll = admob.bannerCollapId;
  refreshTime = admob.refreshCollapTime;
  const BannerInfor& banner = AdsManager::AdsConfig().banner;
  // The first banner is requested here only if it is configured to appear by itself, the native
  // banner does not take its place and ads have not been removed.
  if (banner.isShow && banner.isAutoShow && !netInfor.nativeBannerInforsIns.isEnable && !AdsManager::IAP_RemoveAds) {
    IsCollapBanner = AdsNetSettings::Of(engine()).isUseCollapByDefault;
    StartRoutine(RequestWhenAdmobReady());
  }
}

engine::Routine Level3AdMediation::RequestWhenAdmobReady() {
  // The instance is looked up on each check because it may not exist yet when the wait begins.
  co_await engine::WaitUntil{[] { return OpenAppAdAdmob::Ins() && OpenAppAdAdmob::Ins()->isInitAdmobComplete; }};
  RequestBanner();
}

// Maps the waterfall position to a unit: 0, 1 and 2 are the high, middle and general ids. Without
// floors the position is ignored.
void Level3AdMediation::UpdateId() {
  if (!isUseCollapFloor) {
    _currentId = bannerIdAll;
    return;
  }
  switch (_currentRequestOrder) {
    case 0:
      _currentId = bannerIdHi;
      break;
    case 1:
      _currentId = bannerIdMe;
      break;
    case 2:
      _currentId = bannerIdAll;
      break;
    default:
      _currentId.clear();
  }
}

void Level3AdMediation::RequestBanner() {
  if (!AdsManager::AdsConfig().banner.isShow) return;
  // Cancels a pending retry, so a request made from elsewhere is not followed by a second one when
  // the wait runs out.
  _isWaitingReloadAd = false;
  _reloadTimer = 0;
  if (bannerView_) {
    bannerView_->Destroy();
    bannerView_.reset();
  }
  UpdateId();
  sdk::AdRequest adRequest;
  if (IsCollapBanner) {
    adRequest.extras["collapsible"] = "bottom";
    adRequest.extras["collapsible_request_id"] = NewGuid();
  }
  bannerView_ = sdk::AdSandbox::Of(engine()).admob().CreateBannerView(_currentId, sdk::AdPosition::Bottom);
  engine::Ref<Level3AdMediation> self(this);
  const uint64_t request = ++bannerRequest_;
  // Events of a replaced view are dropped: only the current view may move the waterfall.
  auto onMain = [self, handoff = handoff_, request](const std::function<void(Level3AdMediation&)>& work) {
    handoff->Enqueue([self, request, work] {
      Level3AdMediation* tier = self.get();
      // Compared when the queued work runs, not when the event arrives. If request 5 has been
      // followed by 6, a failure of 5 still in the queue no longer matches and cannot advance the
      // order.
      if (tier && tier->bannerRequest_ == request) work(*tier);
    });
  };
  sdk::AdmobBannerEvents events;
  events.onBannerAdLoaded = [onMain] { onMain([](Level3AdMediation& t) { t.OnBannerLoaded(); }); };
  events.onBannerAdLoadFailed = [onMain](const sdk::AdError& e) {
    onMain([e](Level3AdMediation& t) { t.OnBannerFailed(e); });
  };
  events.onAdPaid = [onMain](const sdk::AdValue& v) { onMain([v](Level3AdMediation& t) { t.OnBannerPaid(v); }); };
  events.onAdFullScreenContentOpened = [onMain] {
    onMain([](Level3AdMediation& t) {
      if (t.debuggable) engine::LogDebug("Banner Collap OnAdOpened...");
    });
  };
  events.onAdFullScreenContentClosed = [onMain] {
    onMain([](Level3AdMediation& t) {
      if (t.debuggable) engine::LogDebug("Banner Collap OnAdClosed.");
    });
  };
  // Handlers are attached before LoadAd so that an early result is not missed.
  bannerView_->SetEvents(std::move(events));
  bannerView_->LoadAd(adRequest);
  if (debuggable) engine::LogDebug("Banner Collap {} Request starting {}...", _currentRequestOrder, _currentId);
}

void Level3AdMediation::OnBannerLoaded() {
  // Also lets the refresh timer in Update run.
  isBannerShow = true;
  bannerRetryAttempt = 0;
  _currentRequestOrder = 0;
  if (debuggable) engine::LogDebug("Banner Collap {} Loaded Success {}", _currentRequestOrder, _currentId);
}

void Level3AdMediation::OnBannerFailed(const sdk::AdError& error) {
  if (debuggable) engine::LogDebug("Banner Collap {} OnAdFailedToLoad {}", _currentRequestOrder, error.ToString());
  isBannerShow = false;
  // Without floors there is a single unit, so stepping down would only ask for it again at once.
  if (!isUseCollapFloor) {
    _isWaitingReloadAd = true;
    return;
  }
  // Failures at 0 and 1 request the next unit immediately. A failure at 2 makes the order 3, which
  // resets it to 0 and leaves the retry to Update.
  ++_currentRequestOrder;
  if (_currentRequestOrder <= 2) {
    RequestBanner();
    return;
  }
  _currentRequestOrder = 0;
  if (debuggable) engine::LogDebug("Banner Collap Delay reload 20s");
  _isWaitingReloadAd = true;
}

void Level3AdMediation::OnBannerPaid(const sdk::AdValue& value) {
  const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
  Facade().ReportImpression({"admob_sdk", "", "", "BANNER", revenue, value.currencyCode, "AdMob"});
  if (debuggable)
    engine::LogDebug("Banner Collap {} Paid Value {} {}{}", _currentRequestOrder, _currentId, revenue,
                     value.currencyCode);
}

void Level3AdMediation::Update() {
  Level2AdMediation::Update();
  if (!initialised()) return;
  // Unscaled time keeps both timers running when the game slows or pauses its time scale.
  const float dt = time().unscaledDeltaTime();
  if (_isWaitingReloadAd) {
    _reloadTimer += dt;
    if (_reloadTimer >= kReloadSeconds) {
      _reloadTimer = 0;
      _isWaitingReloadAd = false;
      RequestBanner();
    }
  }
  // A refresh time of 0 would reload the banner every frame: such a banner simply stays.
  if (isBannerShow && refreshTime > 0) {
    // Counts only while the banner is marked as shown. HiddenBanner leaves the timer as it is, so
    // the count resumes where it stopped.
    timer += dt;
    if (timer > static_cast<float>(refreshTime)) {
      if (debuggable) engine::LogDebug("Refresh banner collap");
      // A refresh starts again from the highest floor.
      _currentRequestOrder = 0;
      _currentId = bannerIdHi;
      _isWaitingReloadAd = false;
      RequestBanner();
      timer = 0;
    }
  }
}

void Level3AdMediation::ShowBanner() {
  if (!initialised()) return;
  if (!bannerView_) {
    // With no view to show, a load is started instead; isBannerShow is set once OnBannerLoaded
    // runs.
    RequestBanner();
    return;
  }
  isBannerShow = true;
  bannerView_->Show();
}

void Level3AdMediation::HiddenBanner() {
  if (!bannerView_) return;
  isBannerShow = false;
  // The view is kept, so ShowBanner can bring it back without a new request, unlike after
  // DestroyBanner.
  bannerView_->Hide();
}

void Level3AdMediation::DestroyBanner() {
  if (!bannerView_) return;
  isBannerShow = false;
  bannerView_->Destroy();
  bannerView_.reset();
}

}  // namespace Tern_Library::NET::Ads_core
