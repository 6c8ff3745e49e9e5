/*
 * Simulates starting the ad SDK and answering load requests with ads or errors. Each load goes
 * through BeginLoad, which logs the request and settles its outcome at once; a task posted with
 * the outcome's latency then builds the ad and calls back. Initialize has to finish before a load
 * can succeed. Tasks hold a plain pointer to this object, so it must outlive those still queued.
 */
#include "sdk/ads/AdmobSdk.h"

#include "sdk/ads/AdSandbox.h"

namespace sdk {

namespace {
// The 257th entry pushes out the oldest one.
constexpr size_t kLoadLogSize = 256;
}

AdmobSdk::AdmobSdk(AdSandbox& sandbox) : sandbox_(sandbox) {}

void AdmobSdk::Initialize(std::function<void()> onComplete) {
  bool start = false;
  bool done = false;
  std::function<void()> now;
  {
    std::lock_guard lock(mutex_);
    done = initialized_;
    if (done) {
      // Moved out so that it can be posted after the mutex is released; even a late caller is
      // answered by a task and not from inside Initialize.
      now = std::move(onComplete);
    } else {
      if (onComplete) waiting_.push_back(std::move(onComplete));
      // True just for the first call; later ones join waiting_ and are served by the task already
      // posted.
      start = !initializing_;
      initializing_ = true;
    }
  }
  if (done) {
    if (now) sandbox_.dispatcher().Post(0, std::move(now));
    return;
  }
  if (!start) return;
  sandbox_.dispatcher().Post(sandbox_.profile().initSeconds, [this] {
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      initialized_ = true;
      // Swapped out in the same locked step that sets initialized_, so a callback is either in
      // this batch or posted by Initialize itself, and none is left waiting.
      callbacks.swap(waiting_);
    }
    for (auto& callback : callbacks) callback();
  });
}

bool AdmobSdk::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

LoadOutcome AdmobSdk::BeginLoad(const std::string& unitId) {
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    // Counted before any check, so refused loads appear in the count and the log too.
    ++loadRequests_[unitId];
    loadLog_.push_back(unitId);
    if (loadLog_.size() > kLoadLogSize) loadLog_.erase(loadLog_.begin());
    ready = initialized_;
  }
  LoadOutcome outcome;
  // A refused load keeps the default latency of 0 and makes no draw from the sandbox, but its
  // error still reaches the caller through the dispatcher.
  if (unitId.empty())
    outcome.error = {ErrorCode::kAdmobInvalidRequest, "Invalid ad unit id"};
  else if (!ready)
    outcome.error = {ErrorCode::kAdmobInternal, "Mobile ads SDK not initialised"};
  else
    outcome = sandbox_.DecideLoad(unitId, ErrorCode::kAdmobNoFill);
  return outcome;
}

void AdmobSdk::Load(AdFormat format, const std::string& unitId, const AdRequest&, FullscreenLoaded loaded) {
  const LoadOutcome outcome = BeginLoad(unitId);
  sandbox_.dispatcher().Post(outcome.latencySeconds, [this, format, unitId, outcome, loaded = std::move(loaded)] {
    if (!loaded) return;
    // The ad object is created here, when the answer is due, and the callback receives shared
    // ownership; on failure it gets a null ad and the error.
    if (outcome.filled)
      loaded(std::make_shared<AdmobFullscreenAd>(sandbox_, format, unitId, outcome.ecpm, outcome.network),
             std::nullopt);
    else
      loaded(nullptr, outcome.error);
  });
}

void AdmobSdk::LoadNative(const std::string& unitId, const AdRequest&, NativeLoaded loaded) {
  const LoadOutcome outcome = BeginLoad(unitId);
  sandbox_.dispatcher().Post(outcome.latencySeconds, [this, unitId, outcome, loaded = std::move(loaded)] {
    if (!loaded) return;
    if (outcome.filled)
      loaded(std::make_shared<AdmobNativeAd>(sandbox_, unitId, outcome.ecpm, outcome.network), std::nullopt);
    else
      loaded(nullptr, outcome.error);
  });
}

std::shared_ptr<AdmobBannerView> AdmobSdk::CreateBannerView(const std::string& unitId, AdPosition position) {
  return std::make_shared<AdmobBannerView>(sandbox_, unitId, position);
}

int AdmobSdk::loadRequests(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = loadRequests_.find(unitId);
  return it == loadRequests_.end() ? 0 : it->second;
}

std::vector<std::string> AdmobSdk::loadLog() const {
  std::lock_guard lock(mutex_);
  return loadLog_;
}

}  // namespace sdk
