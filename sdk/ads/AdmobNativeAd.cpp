/*
 * Supplies fixed test texts for an ad that the game draws itself, and records which view shows
 * each part. The first RegisterView on a live ad counts the impression and posts its value to the
 * paid handler, which is looked up when the task runs. Destroy clears the handler and the views,
 * so a paid report still queued then finds nothing to call. The ad must be owned by a shared_ptr
 * before a view is registered, because the task holds it through shared_from_this.
 */
#include "sdk/ads/AdmobNativeAd.h"

#include <cmath>

#include "sdk/ads/AdSandbox.h"

namespace sdk {

AdmobNativeAd::AdmobNativeAd(AdSandbox& sandbox, std::string unitId, double ecpm, std::string network)
    : sandbox_(sandbox),
      unitId_(std::move(unitId)),
      ecpm_(ecpm),
      network_(std::move(network)),
      channel_(sandbox.dispatcher().NewChannel()) {}

std::string AdmobNativeAd::GetHeadlineText() const {
  return "TEST AD - " + network_;
}

std::string AdmobNativeAd::GetBodyText() const {
  return "A test advertisement from the sandbox ad service (unit " + unitId_ + "). Nothing is sold here.";
}

std::string AdmobNativeAd::GetCallToActionText() const {
  return "TEST";
}

std::string AdmobNativeAd::GetAdvertiserText() const {
  return "Sandbox advertiser";
}

std::string AdmobNativeAd::GetStore() const {
  return "Sandbox store";
}

void AdmobNativeAd::SetOnPaid(std::function<void(const AdValue&)> onPaid) {
  std::lock_guard lock(mutex_);
  onPaid_ = std::move(onPaid);
}

void AdmobNativeAd::RegisterView(Part part, const std::string& viewName) {
  std::lock_guard lock(mutex_);
  if (destroyed_) return;
  // Registering a part again replaces its view name but does not count another impression.
  views_[part] = viewName;
  if (impressionCounted_) return;
  impressionCounted_ = true;
  // Dollars per 1000 impressions become micros for one: an eCPM of 1.2 gives 1200.
  const AdValue value{static_cast<int64_t>(std::llround(ecpm_ * 1000.0)), "USD"};
  sandbox_.dispatcher().Post(
      0,
      [self = shared_from_this(), value] {
        std::function<void(const AdValue&)> onPaid;
        {
          std::lock_guard inner(self->mutex_);
          onPaid = self->onPaid_;
        }
        // Called with the mutex released, so the handler may use this ad's locking methods.
        if (onPaid) onPaid(value);
      },
      channel_);
}

std::string AdmobNativeAd::RegisteredView(Part part) const {
  std::lock_guard lock(mutex_);
  auto it = views_.find(part);
  return it == views_.end() ? std::string() : it->second;
}

void AdmobNativeAd::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  onPaid_ = nullptr;
  views_.clear();
}

bool AdmobNativeAd::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

}  // namespace sdk
