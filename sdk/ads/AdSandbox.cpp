/*
 * Runs the SDK threads' dispatcher and both SDKs on the engine's frame loop and decides how their
 * ads turn out. A load takes its outcome from the unit's script or, once that is used up, from the
 * unit's own generator. A full-screen ad claims the single on-screen slot and holds it until its
 * closed callback runs. `mutex_` guards the draws and that slot, as callers may be on different
 * threads, while the frame hook moves the dispatcher's clock.
 */
#include "sdk/ads/AdSandbox.h"

#include <functional>
#include <map>
#include <string>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "sdk/ads/AdmobSdk.h"
#include "sdk/ads/MaxSdk.h"
#include "sdk/ads/TestAdPresenter.h"

namespace sdk {

// The generators behind fills and display failures, one per unit so that a unit's draws do not
// depend on the order other units' loads reach the SDK threads, with each unit's place in its
// script.
struct AdSandbox::Draws {
  explicit Draws(uint64_t seed_) : seed(seed_) {}
  engine::Random& Of(const std::string& unitId) {
    auto it = random.find(unitId);
    // The id's hash is mixed into the seed, so units get sequences of their own that the same seed
    // repeats.
    if (it == random.end()) it = random.emplace(unitId, engine::Random(seed ^ std::hash<std::string>{}(unitId))).first;
    return it->second;
  }
  uint64_t seed;
  std::map<std::string, engine::Random> random;
  std::map<std::string, size_t> scriptUsed;
};

AdSandbox::AdSandbox(engine::Engine& engine) : engine_(engine) {
  lockstep_ = engine.options().headless;
  if (auto text = engine.assets().ReadText(kProfileAsset)) {
    std::string error;
    if (auto parsed = SandboxProfile::Parse(*text, &error))
      profile_ = std::move(*parsed);
    else
      engine::LogWarning("ads sandbox: {} is not a profile ({}); using the built-in one", kProfileAsset, error);
  }
  StartServices();
  // Before input, so everything the SDKs delivered for this frame is in before any Update.
  systemId_ = engine.AddSystem(engine::FramePhase::Input, -1000, [this] { Pump(); });
}

AdSandbox::~AdSandbox() {
  // The hook goes before the services, because Pump dereferences the dispatcher that StopServices
  // destroys.
  engine_.RemoveSystem(systemId_);
  StopServices();
}

void AdSandbox::Reset(SandboxProfile profile) {
  StopServices();
  // The profile is swapped between stop and start because DecideLoad and DecideShowFails read it
  // without a lock.
  profile_ = std::move(profile);
  StartServices();
}

void AdSandbox::StartServices() {
  {
    std::lock_guard lock(mutex_);
    // New draws put every unit back at the start of its script and its random sequence.
    draws_ = std::make_unique<Draws>(profile_.seed);
    fullscreenShowing_ = false;
  }
  dispatcher_ = std::make_unique<SdkDispatcher>(profile_.threads);
  dispatcher_->SetLockstep(lockstep_);
  dispatcher_->AdvanceTo(engine_.time().unscaledTime());
  max_ = std::make_unique<MaxSdk>(*this);
  admob_ = std::make_unique<AdmobSdk>(*this);
}

void AdSandbox::StopServices() {
  // The threads go first: nothing may call into an SDK while it is torn down.
  dispatcher_.reset();
  max_.reset();
  admob_.reset();
  banners_.Clear();
}

// Code 0 means filled. With outcomes {0, 3} the first load fills, the second fails with 3, and
// from the third on `fillRate` decides. A failed draw gives the unit's `errorCode`, or
// `noFillCode` when that is 0, so `noFillCode` itself must not be 0.
LoadOutcome AdSandbox::DecideLoad(const std::string& unitId, int noFillCode) {
  const UnitProfile& unit = profile_.Unit(unitId);
  LoadOutcome outcome;
  outcome.latencySeconds = unit.latencySeconds;
  outcome.ecpm = unit.ecpm;
  outcome.network = unit.network;
  int code = 0;
  {
    std::lock_guard lock(mutex_);
    size_t& used = draws_->scriptUsed[unitId];
    if (used < unit.outcomes.size())
      code = unit.outcomes[used++];
    else if (!draws_->Of(unitId).Chance(static_cast<float>(unit.fillRate)))
      code = unit.errorCode != 0 ? unit.errorCode : noFillCode;
  }
  outcome.filled = code == 0;
  if (!outcome.filled) outcome.error = {code, code == noFillCode ? "No fill (sandbox)" : "Load failed (sandbox)"};
  return outcome;
}

bool AdSandbox::DecideShowFails(const std::string& unitId) {
  const double rate = profile_.Unit(unitId).showFailRate;
  // A rate of 0 returns before drawing, so it uses up no number from the generator that load
  // outcomes also draw from.
  if (rate <= 0) return false;
  std::lock_guard lock(mutex_);
  return draws_->Of(unitId).Chance(static_cast<float>(rate));
}

bool AdSandbox::PlayFullscreen(const FullscreenAdDetails& details, const std::function<void()>& opened,
                               FullscreenCallbacks callbacks) {
  {
    std::lock_guard lock(mutex_);
    if (fullscreenShowing_) return false;
    fullscreenShowing_ = true;
  }
  if (opened) opened();
  // The slot is freed before the caller's callback runs, so that callback can start the next ad;
  // the lock is released first because PlayFullscreen takes it again.
  callbacks.closed = [this, closed = std::move(callbacks.closed)](bool watched) {
    {
      std::lock_guard lock(mutex_);
      fullscreenShowing_ = false;
    }
    if (closed) closed(watched);
  };
  if (AdPresenter* presenter = Presenter()) {
    presenter->ShowFullscreen(details, std::move(callbacks));
  } else {
    dispatcher_->Post(details.seconds, [closed = std::move(callbacks.closed)] { closed(true); });
  }
  return true;
}

bool AdSandbox::fullscreenShowing() const {
  std::lock_guard lock(mutex_);
  return fullscreenShowing_;
}

AdPresenter* AdSandbox::Presenter() {
  if (!usePresenter) return nullptr;
  return TestAdPresenter::Require(engine_);
}

void AdSandbox::SetLockstep(bool on) {
  lockstep_ = on;
  dispatcher_->SetLockstep(on);
}

// The clock moves before the wait, so that in lockstep the work that has just come due is part of
// what is waited for.
void AdSandbox::Pump() {
  dispatcher_->AdvanceTo(engine_.time().unscaledTime());
  if (lockstep_) dispatcher_->WaitIdle();
  // Banners need the presenter's strips even when no full-screen ad was ever shown.
  if (usePresenter && !banners_.empty()) TestAdPresenter::Require(engine_);
}

}  // namespace sdk
