/*
 * Keeps one banner's load, visibility and payment state under `mutex_` and mirrors it to the
 * sandbox's banner board under `id_`. A load posts its outcome to the dispatcher, and the finished
 * load puts the strip on the board unless the view is hidden. Events are copied under the lock and
 * called outside it, so a handler may call back into the view.
 */
#include "sdk/ads/AdmobBannerView.h"

#include <cmath>

#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/AdmobSdk.h"

namespace sdk {

AdmobBannerView::AdmobBannerView(AdSandbox& sandbox, std::string unitId, AdPosition position)
    : sandbox_(sandbox), unitId_(std::move(unitId)), position_(position), id_(sandbox.dispatcher().NewChannel()) {}

AdmobBannerView::~AdmobBannerView() {
  sandbox_.banners().Remove(id_);
}

void AdmobBannerView::SetEvents(AdmobBannerEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

// The handlers are read when the task runs, not when it is posted, so after Destroy it finds them
// empty. The task holds a shared pointer, so the view must be owned by one.
void AdmobBannerView::Deliver(const std::function<void(const AdmobBannerEvents&)>& pick) {
  sandbox_.dispatcher().Post(
      0,
      [self = shared_from_this(), pick] {
        AdmobBannerEvents events;
        {
          std::lock_guard lock(self->mutex_);
          events = self->events_;
        }
        pick(events);
      },
      id_);
}

void AdmobBannerView::LoadAd(const AdRequest& request) {
  std::lock_guard lock(mutex_);
  if (destroyed_) return;
  request_ = request;
  // Marks older loads as stale: if a second LoadAd raises this to 2 before the first finishes,
  // FinishLoad drops generation 1 without an event.
  const uint64_t generation = ++generation_;
  loaded_ = false;
  impressionCounted_ = false;
  sandbox_.banners().Remove(id_);
  const LoadOutcome outcome = sandbox_.admob().BeginLoad(unitId_);
  sandbox_.dispatcher().Post(
      outcome.latencySeconds,
      [self = shared_from_this(), generation, outcome] { self->FinishLoad(generation, outcome); }, id_);
}

void AdmobBannerView::FinishLoad(uint64_t generation, const LoadOutcome& outcome) {
  AdmobBannerEvents events;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || generation != generation_) return;
    loaded_ = outcome.filled;
    if (outcome.filled) {
      ecpm_ = outcome.ecpm;
      network_ = outcome.network;
      if (!hidden_) DisplayLocked();
    }
    events = events_;
  }
  if (outcome.filled) {
    if (events.onBannerAdLoaded) events.onBannerAdLoaded();
  } else if (events.onBannerAdLoadFailed) {
    events.onBannerAdLoadFailed(outcome.error);
  }
}

// The caller holds `mutex_`. Showing a loaded banner again refreshes its strip, but the paid event
// goes out once per load.
void AdmobBannerView::DisplayLocked() {
  auto collapsible = request_.extras.find("collapsible");
  sandbox_.banners().Set(id_, {"AdMob sandbox", unitId_, network_, position_,
                               collapsible != request_.extras.end() && !collapsible->second.empty(), generation_});
  if (impressionCounted_) return;
  impressionCounted_ = true;
  // eCPM is the revenue of a thousand impressions, so one is worth ecpm * 1000 millionths: 2.5
  // gives 2500.
  const AdValue value{static_cast<int64_t>(std::llround(ecpm_ * 1000.0)), "USD"};
  Deliver([value](const AdmobBannerEvents& e) {
    if (e.onAdPaid) e.onAdPaid(value);
  });
}

void AdmobBannerView::Show() {
  std::lock_guard lock(mutex_);
  if (destroyed_) return;
  hidden_ = false;
  if (loaded_) DisplayLocked();
}

// `loaded_` stays set, so Show can bring the banner back without another load.
void AdmobBannerView::Hide() {
  std::lock_guard lock(mutex_);
  hidden_ = true;
  sandbox_.banners().Remove(id_);
}

void AdmobBannerView::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  loaded_ = false;
  events_ = {};
  sandbox_.banners().Remove(id_);
}

AdRequest AdmobBannerView::lastRequest() const {
  std::lock_guard lock(mutex_);
  return request_;
}

bool AdmobBannerView::onScreen() const {
  std::lock_guard lock(mutex_);
  return loaded_ && !hidden_ && !destroyed_;
}

}  // namespace sdk
