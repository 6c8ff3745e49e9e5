/*
 * Shows one loaded ad and turns what happens to it into calls of the handlers set with SetEvents.
 * Show claims the ad under the mutex, asks the sandbox whether the display fails, and otherwise
 * gives the player callbacks for opening, click and close. Each event is posted as a task on the
 * channel taken in the constructor; the task copies the handlers under the mutex and calls them
 * with it released. The ad must be owned by a shared_ptr before Show is called, because the tasks
 * keep it alive through shared_from_this.
 */
#include "sdk/ads/AdmobFullscreenAd.h"

#include <cmath>

#include "sdk/ads/AdSandbox.h"

namespace sdk {

AdmobFullscreenAd::AdmobFullscreenAd(AdSandbox& sandbox, AdFormat format, std::string unitId, double ecpm,
                                     std::string network)
    : sandbox_(sandbox),
      format_(format),
      unitId_(std::move(unitId)),
      ecpm_(ecpm),
      network_(std::move(network)),
      channel_(sandbox.dispatcher().NewChannel()) {}

std::string AdmobFullscreenAd::ResponseInfo() const {
  return "sandbox response: unit " + unitId_ + ", network " + network_;
}

bool AdmobFullscreenAd::CanShowAd() const {
  std::lock_guard lock(mutex_);
  return !shown_ && !destroyed_;
}

void AdmobFullscreenAd::SetEvents(AdmobFullscreenEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void AdmobFullscreenAd::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  // Events already queued fall silent too, since their tasks read the handlers when they run, not
  // when they are posted.
  events_ = {};
}

// Takes no lock itself, so Show may call it with mutex_ held. The posted task does lock, so it
// must not run inside Post.
void AdmobFullscreenAd::Deliver(const std::function<void(const AdmobFullscreenEvents&)>& pick) {
  sandbox_.dispatcher().Post(
      0,
      [self = shared_from_this(), pick] {
        AdmobFullscreenEvents events;
        {
          std::lock_guard lock(self->mutex_);
          // Working on a copy lets a handler call SetEvents, Destroy or Show on this ad without
          // locking the mutex twice.
          events = self->events_;
        }
        pick(events);
      },
      channel_);
}

void AdmobFullscreenAd::Show(std::function<void()> onUserEarnedReward) {
  {
    std::lock_guard lock(mutex_);
    const bool usable = !shown_ && !destroyed_;
    // Set before the outcome is known and not taken back, so a display that fails further down
    // still uses the ad up.
    shown_ = true;
    if (!usable) {
      Deliver([](const AdmobFullscreenEvents& e) {
        if (e.onAdFullScreenContentFailed)
          e.onAdFullScreenContentFailed({ErrorCode::kAdmobAlreadyUsed, "The ad was already shown or released"});
      });
      return;
    }
  }
  if (sandbox_.DecideShowFails(unitId_)) {
    Deliver([](const AdmobFullscreenEvents& e) {
      if (e.onAdFullScreenContentFailed)
        e.onAdFullScreenContentFailed({ErrorCode::kAdmobInternal, "Display failed (sandbox)"});
    });
    return;
  }
  // eCPM is dollars per 1000 impressions and a dollar is 1,000,000 micros, so the factor is 1000:
  // an eCPM of 2.5 gives 2500 micros, or $0.0025.
  const AdValue value{static_cast<int64_t>(std::llround(ecpm_ * 1000.0)), "USD"};  // a thousandth of the eCPM
  const FullscreenAdDetails details{format_,
                                    "AdMob sandbox",
                                    unitId_,
                                    network_,
                                    ecpm_,
                                    sandbox_.profile().SecondsOf(format_),
                                    sandbox_.profile().closeDelaySeconds};
  // The opening callback captures locals by reference, so it has to run before Show returns; the
  // click and close callbacks may come later and own what they use.
  const bool played =
      sandbox_.PlayFullscreen(details,
                              [&] {
                                Deliver([](const AdmobFullscreenEvents& e) {
                                  if (e.onAdFullScreenContentOpened) e.onAdFullScreenContentOpened();
                                });
                                Deliver([](const AdmobFullscreenEvents& e) {
                                  if (e.onAdImpressionRecorded) e.onAdImpressionRecorded();
                                });
                                Deliver([value](const AdmobFullscreenEvents& e) {
                                  if (e.onAdPaid) e.onAdPaid(value);
                                });
                              },
                              {[self = shared_from_this()] {
                                 self->Deliver([](const AdmobFullscreenEvents& e) {
                                   if (e.onAdClicked) e.onAdClicked();
                                 });
                               },
                               [self = shared_from_this(), reward = std::move(onUserEarnedReward)](bool watched) {
                                 // Posted directly instead of through Deliver because the reward
                                 // callback is not part of events_; one task for both fixes the
                                 // order, reward first, then closed.
                                 self->sandbox_.dispatcher().Post(
                                     0,
                                     [self, reward, watched] {
                                       AdmobFullscreenEvents events;
                                       {
                                         std::lock_guard lock(self->mutex_);
                                         events = self->events_;
                                       }
                                       if (watched && self->format_ == AdFormat::Rewarded && reward) reward();
                                       if (events.onAdFullScreenContentClosed) events.onAdFullScreenContentClosed();
                                     },
                                     self->channel_);
                               }});
  if (!played)
    Deliver([](const AdmobFullscreenEvents& e) {
      if (e.onAdFullScreenContentFailed)
        e.onAdFullScreenContentFailed({ErrorCode::kAdmobInternal, "Another ad is on screen"});
    });
}

}  // namespace sdk
