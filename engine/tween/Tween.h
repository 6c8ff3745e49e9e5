#pragma once
// One running tween or sequence, and the handle callers keep to change or stop it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

/// A tween: eased progress over a duration after a delay, applied through Apply().
class Tween {
 public:
  virtual ~Tween() = default;

  // Settings.
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  EaseCurve curve;  // replaces `ease` when set
  bool realtime = false;
  int loops = 1;  // -1 repeats forever
  LoopType loopType = LoopType::Restart;
  const void* target = nullptr;
  LifeGuard guard;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // State.
  bool paused = false;
  bool killed = false;
  bool completed = false;
  bool inSequence = false;
  uint64_t createdFrame = 0;

  bool active() const { return !killed && !completed; }
  /// Moves the tween on by `dt` seconds; true when it has finished.
  bool Advance(float dt);
  /// Jumps to the end: final values applied, onComplete run.
  void Complete();
  /// Stops without completing; onKill runs.
  void Kill();
  float elapsed() const { return elapsed_; }
  /// Delay plus every loop; negative when it loops forever.
  float totalDuration() const;

 protected:
  /// Called once when the delay is over: capture start values here.
  virtual void Begin() {}
  /// Sets the animated value for eased progress `e` (linear progress `t`).
  virtual void Apply(float e, float t) = 0;

 private:
  void Finish();
  float delayElapsed_ = 0;
  float elapsed_ = 0;  // within the current loop
  int loopsDone_ = 0;
  bool begun_ = false;
};

/// A tween built from a begin callback and an apply callback.
class FunctionTween final : public Tween {
 public:
  std::function<void()> begin;
  std::function<void(float eased, float linear)> apply;

 protected:
  void Begin() override {
    if (begin) begin();
  }
  void Apply(float e, float t) override {
    if (apply) apply(e, t);
  }
};

/// Tweens and callbacks laid out on a timeline.
class Sequence final : public Tween {
 public:
  Sequence() { ease = Ease::Linear; }
  struct Item {
    float at = 0;
    std::shared_ptr<Tween> tween;
    std::function<void()> callback;
    bool fired = false;
    float position = 0;  // how far the child has been moved
  };
  std::vector<Item> items;
  float end = 0;
  float lastStart = 0;

 protected:
  void Begin() override;
  void Apply(float e, float t) override;

 private:
  float cursor_ = 0;
};

class TweenEngine;

/// A weak handle to a tween; every call is safe after the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(EaseCurve curve);
  TweenHandle& SetDelay(float seconds);
  /// Runs on real time (true) or the game clock (false).
  TweenHandle& SetUpdate(bool realtime);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Marks the tween as belonging to `target` for KillTarget; `owner` guards its life.
  TweenHandle& SetTarget(const void* target, const Object* owner = nullptr);
  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnKill(std::function<void()> fn);

  /// Running: neither completed nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  void Pause();
  void Play();
  /// Stops the tween; with `complete` it first jumps to the end.
  void Kill(bool complete = false);
  void Complete();
  float Elapsed() const;
  float Duration() const;
  std::shared_ptr<Tween> get() const { return tween_.lock(); }
  explicit operator bool() const { return !tween_.expired(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
