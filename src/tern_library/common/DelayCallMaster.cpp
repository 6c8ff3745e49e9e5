/*
 * Builds coroutines that wait and then call back. Waits in seconds go through the local Wait,
 * which picks scaled or real time, while frame waits use the engine's awaitables directly.
 * Callbacks are taken by value, so the coroutine owns them while suspended. An empty callback
 * skips the call but not the waiting.
 */
#include "src/tern_library/common/DelayCallMaster.h"

namespace Tern_Library::Common {

namespace {
// One wait on the chosen clock, as an awaitable of the routine.
engine::Routine Wait(float seconds, bool unscaled) {
  if (unscaled)
    co_await engine::WaitRealSeconds{seconds};
  else
    co_await engine::WaitSeconds{seconds};
}
}  // namespace

engine::Routine DelayCallMaster::WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime) {
  co_await Wait(time, isUsingUnscaleTime);
  if (OnComplete) OnComplete();
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime) {
  int frameNumb = 0;
  for (;;) {
    if (action) action(frameNumb);
    ++frameNumb;
    // The loop has no exit of its own, so this wait is what hands control back to the engine
    // between calls.
    co_await Wait(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime) {
  for (;;) {
    if (action) action();
    co_await Wait(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                            bool isUsingUnscaleTime) {
  // With callTimes 3 and timeRate 2, the calls fall at about 0, 2 and 4 seconds.
  for (int count = 0; count < callTimes; ++count) {
    if (action) action(count);
    co_await Wait(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::WaitForEndOfFrame(std::function<void()> action) {
  co_await engine::EndOfFrame{};
  if (action) action();
}

engine::Routine DelayCallMaster::WaitForFrame(std::function<void()> action, int frame) {
  for (int t = frame; t > 0; --t) co_await engine::NextFrame{};
  if (action) action();
}

}  // namespace Tern_Library::Common
