/*
 * Keeps a record for each full-screen unit and each banner, and moves it through loading, showing
 * and closing under one mutex. Requests change the record and post tasks to the sandbox
 * dispatcher; a task locks, updates or reads the record, copies the listener, unlocks and then
 * calls the handler, so handlers may call back into this class. A full-screen unit goes through
 * Load, FinishLoad, Show and Closed, while a banner goes through CreateBanner and FinishBannerLoad
 * and is displayed once it is both loaded and visible. Methods ending in Locked expect the caller
 * to hold the mutex. Tasks keep a plain pointer to this object, so it must outlive those still
 * queued.
 */
#include "sdk/ads/MaxSdk.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdSandbox.h"

namespace sdk {

namespace {
constexpr const char* kService = "MAX sandbox";
}  // namespace

MaxSdk::MaxSdk(AdSandbox& sandbox) : sandbox_(sandbox) {}

void MaxSdk::SetSdkKey(std::string key) {
  std::lock_guard lock(mutex_);
  sdkKey_ = std::move(key);
}

void MaxSdk::SetInitializedListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  initializedListener_ = std::move(listener);
}

void MaxSdk::InitializeSdk() {
  {
    std::lock_guard lock(mutex_);
    if (initialized_ || initializing_) return;
    // Returns before initializing_ is set, so the caller can set a key and try again.
    if (sdkKey_.empty()) {
      engine::LogWarning("MAX sandbox: no SDK key set; the SDK does not start");
      return;
    }
    initializing_ = true;
  }
  sandbox_.dispatcher().Post(sandbox_.profile().initSeconds, [this] {
    std::function<void()> listener;
    {
      std::lock_guard lock(mutex_);
      initialized_ = true;
      // Read when initialisation ends, so a listener set during the wait is still called; one set
      // afterwards is not.
      listener = initializedListener_;
    }
    if (listener) listener();
  });
}

bool MaxSdk::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void MaxSdk::SetListener(AdFormat format, MaxAdListener listener) {
  std::lock_guard lock(mutex_);
  listeners_[format] = std::move(listener);
}

// Finds the unit or creates it on first use. The returned reference stays valid when other units
// are added, as std::map does not move its elements, but the fields may be touched only while the
// mutex is held.
MaxSdk::Unit& MaxSdk::UnitLocked(AdFormat format, const std::string& unitId) {
  Unit& unit = units_[{format, unitId}];
  // Channel 0 marks a new record; the channel is then kept for good, so the unit's events share
  // one queue.
  if (unit.channel == 0) unit.channel = sandbox_.dispatcher().NewChannel();
  return unit;
}

MaxAdInfo MaxSdk::InfoLocked(AdFormat format, const std::string& unitId, const Unit& unit) const {
  // eCPM is per 1000 impressions, so an eCPM of 4.0 reports 0.004 dollars. The placement stays
  // empty here and is filled in by Show.
  return {unitId, std::string(AdFormatText(format)), unit.network, {}, unit.ecpm / 1000.0};
}

void MaxSdk::Load(AdFormat format, const std::string& unitId) {
  std::lock_guard lock(mutex_);
  ++loadRequests_[format];
  Unit& unit = UnitLocked(format, unitId);
  LoadOutcome outcome;
  // The refusals come before the loading test, so each refused call gets its own failure event,
  // with no latency.
  if (unitId.empty()) {
    outcome.error = {ErrorCode::kMaxInvalidUnit, "Invalid ad unit id"};
  } else if (!initialized_) {
    outcome.error = {ErrorCode::kMaxNotInitialised, "SDK not initialised"};
  } else if (unit.loading || unit.loaded) {
    // Ignored without any event, though the request has been counted above.
    return;
  } else {
    outcome = sandbox_.DecideLoad(unitId, ErrorCode::kMaxNoFill);
  }
  unit.loading = true;
  sandbox_.dispatcher().Post(
      outcome.latencySeconds, [this, format, unitId, outcome] { FinishLoad(format, unitId, outcome); }, unit.channel);
}

void MaxSdk::FinishLoad(AdFormat format, const std::string& unitId, const LoadOutcome& outcome) {
  MaxAdListener listener;
  MaxAdInfo info;
  {
    std::lock_guard lock(mutex_);
    Unit& unit = UnitLocked(format, unitId);
    // Cleared before the handlers run, so onLoadFailed can call Load again at once.
    unit.loading = false;
    unit.loaded = outcome.filled;
    // A load without an ad leaves the previous eCPM and network in place.
    if (outcome.filled) {
      unit.ecpm = outcome.ecpm;
      unit.network = outcome.network;
    }
    info = InfoLocked(format, unitId, unit);
    listener = listeners_[format];
  }
  if (outcome.filled) {
    if (listener.onLoaded) listener.onLoaded(unitId, info);
  } else if (listener.onLoadFailed) {
    listener.onLoadFailed(unitId, outcome.error);
  }
}

bool MaxSdk::IsReady(AdFormat format, const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = units_.find({format, unitId});
  // An ad fetched while another of the same unit is showing becomes ready when that one closes.
  return it != units_.end() && it->second.loaded && !it->second.showing;
}

// Takes no lock itself and is called with mutex_ held, so the channel is passed in and the unit is
// read later, in the task. That task locks the mutex and must not run inside Post.
void MaxSdk::FailDisplay(AdFormat format, const std::string& unitId, const AdError& error, uint64_t channel) {
  sandbox_.dispatcher().Post(
      0,
      [this, format, unitId, error] {
        MaxAdListener listener;
        MaxAdInfo info;
        {
          std::lock_guard lock(mutex_);
          listener = listeners_[format];
          info = InfoLocked(format, unitId, UnitLocked(format, unitId));
        }
        if (listener.onDisplayFailed) listener.onDisplayFailed(unitId, error, info);
      },
      channel);
}

void MaxSdk::Show(AdFormat format, const std::string& unitId, const std::string& placement) {
  MaxAdInfo info;
  uint64_t channel = 0;
  FullscreenAdDetails details;
  {
    std::lock_guard lock(mutex_);
    Unit& unit = UnitLocked(format, unitId);
    channel = unit.channel;
    if (!unit.loaded || unit.showing) {
      FailDisplay(format, unitId, {ErrorCode::kMaxNotReady, "Ad not ready"}, channel);
      return;
    }
    // Cleared before the failure draw, so a simulated display failure uses the ad up and a new
    // load is needed.
    unit.loaded = false;  // an ad is shown once
    if (sandbox_.DecideShowFails(unitId)) {
      FailDisplay(format, unitId, {ErrorCode::kMaxDisplayFailed, "Display failed (sandbox)"}, channel);
      return;
    }
    // Claims the unit before the mutex is released, so a second Show arriving meanwhile fails as
    // not ready.
    unit.showing = true;
    // Copied now because a load finishing while the ad is on screen overwrites the unit's eCPM and
    // network; the events must still describe the ad being shown.
    info = InfoLocked(format, unitId, unit);
    info.placement = placement;
    details = {format,
               kService,
               unitId,
               unit.network,
               unit.ecpm,
               sandbox_.profile().SecondsOf(format),
               sandbox_.profile().closeDelaySeconds};
  }
  // Posts one event on the unit's channel; pick selects the handler from the listener that is set
  // when the task runs.
  auto post = [this, format, unitId, info, channel](auto pick) {
    sandbox_.dispatcher().Post(
        0,
        [this, format, unitId, info, pick] {
          MaxAdListener listener;
          {
            std::lock_guard lock(mutex_);
            listener = listeners_[format];
          }
          // pick returns the handler by value, and the reference keeps that copy alive through the
          // call; an empty handler is skipped.
          if (const auto& handler = pick(listener)) handler(unitId, info);
        },
        channel);
  };
  // Called with the mutex released. The opening callback borrows the local post by reference and
  // so must run before Show returns, while the other two own their copies.
  const bool played = sandbox_.PlayFullscreen(
      details,
      [&] {
        post([](const MaxAdListener& l) { return l.onDisplayed; });
        post([](const MaxAdListener& l) { return l.onRevenuePaid; });
      },
      {[post] { post([](const MaxAdListener& l) { return l.onClicked; }); },
       [this, format, unitId, info, channel](bool watched) {
         // The same channel as the earlier events, so closing is reported after displayed, revenue
         // and any click already posted.
         sandbox_.dispatcher().Post(
             0, [this, format, unitId, info, watched] { Closed(format, unitId, info, watched); }, channel);
       }});
  if (!played) {
    // Undoes the claim made above, so unlike a simulated display failure this one leaves the ad
    // ready for another Show.
    std::lock_guard lock(mutex_);
    Unit& unit = UnitLocked(format, unitId);
    unit.showing = false;
    unit.loaded = true;  // nothing was shown, so the ad is still there
    FailDisplay(format, unitId, {ErrorCode::kMaxDisplayFailed, "Another ad is on screen"}, channel);
  }
}

void MaxSdk::Closed(AdFormat format, const std::string& unitId, const MaxAdInfo& info, bool watched) {
  MaxAdListener listener;
  {
    std::lock_guard lock(mutex_);
    // Cleared before the handlers run, so onHidden can already show the next ad if one is loaded.
    UnitLocked(format, unitId).showing = false;
    listener = listeners_[format];
  }
  // The reward comes before hidden, so a listener knows the result by the time the ad is reported
  // closed.
  if (watched && format == AdFormat::Rewarded && listener.onRewardReceived) listener.onRewardReceived(unitId, info);
  if (listener.onHidden) listener.onHidden(unitId, info);
}

int MaxSdk::loadRequests(AdFormat format) const {
  std::lock_guard lock(mutex_);
  auto it = loadRequests_.find(format);
  return it == loadRequests_.end() ? 0 : it->second;
}

// ---- banners ------------------------------------------------------------------------------------

void MaxSdk::SetBannerListener(MaxBannerListener listener) {
  std::lock_guard lock(mutex_);
  bannerListener_ = std::move(listener);
}

void MaxSdk::CreateBanner(const std::string& unitId, AdPosition position) {
  std::lock_guard lock(mutex_);
  ++loadRequests_[AdFormat::Banner];
  Banner& banner = banners_[unitId];
  // An id of 0 means the record was just created and has nothing on the board to remove.
  if (banner.id != 0) sandbox_.banners().Remove(banner.id);
  // Tells the answers of successive loads apart: if a banner of generation 1 is replaced while
  // loading, the record holds 2 and the late answer carrying 1 is dropped.
  const uint64_t generation = banner.generation + 1;
  const bool wasVisible = banner.visible;
  // Resets the extra parameters and the impression flag as well; just the raised generation and
  // the visibility are carried over.
  banner = Banner{};
  // One fresh number serves as both the board id and the event channel.
  banner.id = sandbox_.dispatcher().NewChannel();
  banner.channel = banner.id;
  banner.generation = generation;
  banner.position = position;
  banner.visible = wasVisible;
  LoadOutcome outcome;
  if (unitId.empty())
    outcome.error = {ErrorCode::kMaxInvalidUnit, "Invalid ad unit id"};
  else if (!initialized_)
    outcome.error = {ErrorCode::kMaxNotInitialised, "SDK not initialised"};
  else
    outcome = sandbox_.DecideLoad(unitId, ErrorCode::kMaxNoFill);
  sandbox_.dispatcher().Post(
      outcome.latencySeconds, [this, unitId, generation, outcome] { FinishBannerLoad(unitId, generation, outcome); },
      banner.channel);
}

void MaxSdk::FinishBannerLoad(const std::string& unitId, uint64_t generation, const LoadOutcome& outcome) {
  MaxBannerListener listener;
  MaxAdInfo info;
  {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(unitId);
    if (it == banners_.end() || it->second.generation != generation) return;  // destroyed or replaced
    Banner& banner = it->second;
    banner.loaded = outcome.filled;
    if (outcome.filled) {
      banner.ecpm = outcome.ecpm;
      banner.network = outcome.network;
      // Covers ShowBanner having been called before the load finished. The revenue event is queued
      // on the banner's channel, so it follows the onLoaded call made by this task.
      if (banner.visible) DisplayBannerLocked(unitId, banner);
    }
    info = {unitId, "BANNER", banner.network, {}, banner.ecpm / 1000.0};
    listener = bannerListener_;
  }
  if (outcome.filled) {
    if (listener.onLoaded) listener.onLoaded(unitId, info);
  } else if (listener.onLoadFailed) {
    listener.onLoadFailed(unitId, outcome.error);
  }
}

void MaxSdk::DisplayBannerLocked(const std::string& unitId, Banner& banner) {
  sandbox_.banners().Set(banner.id, {kService, unitId, banner.network, banner.position, false, banner.generation});
  // Hiding and showing again puts the banner back on the board but reports no second revenue; a
  // new CreateBanner clears the flag.
  if (banner.impressionCounted) return;
  banner.impressionCounted = true;
  const MaxAdInfo info{unitId, "BANNER", banner.network, {}, banner.ecpm / 1000.0};
  sandbox_.dispatcher().Post(
      0,
      [this, unitId, info] {
        MaxBannerListener listener;
        {
          std::lock_guard lock(mutex_);
          listener = bannerListener_;
        }
        if (listener.onRevenuePaid) listener.onRevenuePaid(unitId, info);
      },
      banner.channel);
}

void MaxSdk::SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  // Parameters for a unit without a banner are dropped, so CreateBanner has to come first.
  if (it != banners_.end()) it->second.extras[key] = value;
}

std::string MaxSdk::BannerExtraParameter(const std::string& unitId, const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return {};
  auto extra = it->second.extras.find(key);
  return extra == it->second.extras.end() ? std::string() : extra->second;
}

void MaxSdk::ShowBanner(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return;
  // Remembered even when nothing is loaded yet; FinishBannerLoad then displays the banner.
  it->second.visible = true;
  if (it->second.loaded) DisplayBannerLocked(unitId, it->second);
}

void MaxSdk::HideBanner(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return;
  // The record and its loaded ad stay, so ShowBanner can bring it back without a new load; a load
  // still running finishes without displaying.
  it->second.visible = false;
  sandbox_.banners().Remove(it->second.id);
}

void MaxSdk::DestroyBanner(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return;
  sandbox_.banners().Remove(it->second.id);
  // Forgets visibility too, so a banner created later for this unit starts hidden.
  banners_.erase(it);
}

bool MaxSdk::IsBannerShown(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = banners_.find(unitId);
  // Worked out from the record's flags, without asking the board.
  return it != banners_.end() && it->second.visible && it->second.loaded;
}

}  // namespace sdk
