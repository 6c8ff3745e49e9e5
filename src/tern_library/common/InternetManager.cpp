/*
 * Reads reachability from the current engine's device and lets a routine on a host component wait
 * for it.
 */
#include "src/tern_library/common/InternetManager.h"

#include "engine/app/Engine.h"
#include "engine/scene/Component.h"

namespace Tern_Library::Common {

namespace {
engine::Routine WaitInternetIE(std::function<void()> callback) {
  co_await engine::WaitUntil{&InternetManager::IsInternetAvailable};
  if (callback) callback();
}
}  // namespace

bool InternetManager::IsInternetAvailable() {
  engine::Engine* e = engine::Engine::Current();
  // Without a running engine the answer is false, so a wait keeps waiting.
  return e && e->device().internetReachable;
}

engine::RoutineHandle InternetManager::WaitInternet(engine::Component& host, std::function<void()> callback) {
  return host.StartRoutine(WaitInternetIE(std::move(callback)));
}

}  // namespace Tern_Library::Common
