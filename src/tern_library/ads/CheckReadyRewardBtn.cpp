/*
 * Keeps the button's look in step with AdsManager::IsRewardedReady through two states. Entering a
 * state switches the nodes, runs the wired calls and starts a Watch routine, which ends by
 * entering the other state. One watcher handle is shared by both states, so OnDisable has a single
 * routine to stop.
 */
#include "src/tern_library/ads/CheckReadyRewardBtn.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"
#include "src/tern_library/ads/AdsManager.h"

namespace Tern_Library::NET {

// Enters a state on every enable, so the wired calls run again even if readiness has not changed
// since the last time.
void CheckReadyRewardBtn::OnEnable() {
  if (AdsManager::IsRewardedReady())
    EnterReady();
  else
    EnterNotReady();
}

void CheckReadyRewardBtn::OnDisable() {
  if (watcher_) StopRoutine(watcher_);
  watcher_ = {};
}

void CheckReadyRewardBtn::EnterReady() {
  ready_ = true;
  if (debuggable) engine::LogDebug("On ready RW");
  if (engine::SceneNode* look = readyLook.get()) look->SetActive(true);
  if (engine::SceneNode* look = notReadyLook.get()) look->SetActive(false);
  engine::InvokeAll(onReadyAds);
  if (watcher_) StopRoutine(watcher_);
  watcher_ = StartRoutine(Watch(true));
}

void CheckReadyRewardBtn::EnterNotReady() {
  ready_ = false;
  if (debuggable) engine::LogDebug("On not ready RW");
  if (engine::SceneNode* look = readyLook.get()) look->SetActive(false);
  if (engine::SceneNode* look = notReadyLook.get()) look->SetActive(true);
  engine::InvokeAll(onNotReadyAds);
  if (watcher_) StopRoutine(watcher_);
  watcher_ = StartRoutine(Watch(false));
}

engine::Routine CheckReadyRewardBtn::Watch(bool ready) {
  for (;;) {
    co_await engine::WaitRealSeconds{refreshTime};
    if (AdsManager::IsRewardedReady() != ready) break;
    co_await engine::NextFrame{};
  }
  // Cleared first because the Enter methods stop whatever watcher_ holds, which would be this very
  // routine.
  watcher_ = {};
  if (ready)
    EnterNotReady();
  else
    EnterReady();
}

}  // namespace Tern_Library::NET
