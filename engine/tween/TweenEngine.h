#pragma once
// Runs every tween once per frame, on the game clock or real time, and kills by target.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Time;

/// A handle to a sequence with the timeline operations.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<Sequence>& s) : TweenHandle(s), sequence_(s) {}
  /// Places `tween` after everything so far.
  SequenceHandle& Append(const TweenHandle& tween);
  /// Places `tween` at the start of the last appended item.
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float at, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> callback);

 private:
  void Place(float at, const TweenHandle& tween);
  std::weak_ptr<Sequence> sequence_;
};

class TweenEngine {
 public:
  explicit TweenEngine(const Time& time) : time_(time) {}

  /// Starts a tween; it is first moved on in the frame after this one.
  TweenHandle Add(std::shared_ptr<Tween> tween);
  /// A tween from callbacks: `begin` once when it starts, `apply` with eased progress.
  TweenHandle Function(float duration, std::function<void()> begin, std::function<void(float, float)> apply);
  SequenceHandle NewSequence();
  /// Calls `callback` after `seconds` (game clock, or real time when `realtime`).
  TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realtime = false);

  /// Moves every running tween on by this frame's time.
  void Update();
  /// Kills the tweens of `target` (completing them first when asked); returns how many.
  int KillTarget(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  size_t activeCount() const;

 private:
  const Time& time_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
