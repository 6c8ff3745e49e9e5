#pragma once
// What the player sees of a sandbox ad. A full-screen ad is handed to the presenter on the main
// thread and plays until it reports the ad closed; banners are a board of strips the presenter
// shows as the SDKs set them. Every piece is labelled as a test ad.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

/// One full-screen ad to play.
struct FullscreenAdDetails {
  AdFormat format = AdFormat::Interstitial;
  /// The sandbox service that serves it ("MAX sandbox", "AdMob sandbox").
  std::string service;
  std::string unitId;
  std::string network;
  double ecpm = 0;
  /// Length of the ad; a rewarded ad pays only when watched this long.
  float seconds = 0;
  /// How long a finished ad stays before it closes by itself.
  float closeDelaySeconds = 0;
};

/// What a full-screen ad reports back while it plays.
struct FullscreenCallbacks {
  /// The player pressed the ad's call to action.
  std::function<void()> clicked;
  /// The ad went; runs exactly once.
  std::function<void(bool watchedToEnd)> closed;
};

/// Plays full-screen ads; all calls on the main thread.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Shows the ad; its callbacks run on the main thread.
  virtual void ShowFullscreen(const FullscreenAdDetails& details, FullscreenCallbacks callbacks) = 0;
};

/// One banner strip as an SDK wants it shown.
struct BannerDetails {
  std::string service;
  std::string unitId;
  std::string network;
  AdPosition position = AdPosition::Bottom;
  /// Opens tall with a collapse control.
  bool collapsible = false;
  /// Counts the loads shown in this banner, so a presenter sees a refreshed ad as a new one.
  uint64_t generation = 0;
};

/// The banners on screen, written by SDK threads and read by the presenter each frame.
class BannerBoard {
 public:
  void Set(uint64_t id, BannerDetails details) {
    std::lock_guard lock(mutex_);
    banners_[id] = std::move(details);
  }
  void Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    banners_.erase(id);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    banners_.clear();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return banners_.empty();
  }
  std::map<uint64_t, BannerDetails> Snapshot() const {
    std::lock_guard lock(mutex_);
    return banners_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<uint64_t, BannerDetails> banners_;
};

}  // namespace sdk
