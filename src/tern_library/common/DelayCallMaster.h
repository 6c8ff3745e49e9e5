#pragma once
// Factory of timed routines. Each operation only builds a routine; the caller starts it on a host
// component (Component::StartRoutine) and stops it early through the same host. Nothing is kept
// here: cancelling and clean-up belong to the host, and a stopped routine never calls back.
#include <functional>

#include "engine/routine/Routine.h"

namespace Tern_Library::Common {

class DelayCallMaster {
 public:
  /// Calls `OnComplete` after `time` seconds; never inside the start call, even for 0.
  static engine::Routine WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime = false);
  /// Calls `action(index)` at once and then every `timeRate` seconds, for ever.
  static engine::Routine RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime = false);
  /// Calls `action` at once and then every `timeRate` seconds, for ever.
  static engine::Routine RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime = false);
  /// Calls `action(0 .. callTimes-1)`, the first at once, one `timeRate` apart; finishes one
  /// `timeRate` after the last call.
  static engine::Routine RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                    bool isUsingUnscaleTime = false);
  /// Calls `action` at the end of the current frame, after drawing.
  static engine::Routine WaitForEndOfFrame(std::function<void()> action);
  /// Calls `action` `frame` frames later; inside the start call when `frame` is 0 or less.
  static engine::Routine WaitForFrame(std::function<void()> action, int frame);
};

}  // namespace Tern_Library::Common
