/*
 * Moves a tween through delay, begin, looped progress and finish, and gives callers handles that
 * act only while the tween exists. Advance consumes time and passes eased and linear progress to
 * Apply, which a Sequence overrides to advance its own children by the distance its cursor has
 * moved. The killed and completed flags end a tween, and because callbacks can set them midway,
 * active() is checked again after user code has run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

// A loops value of 0 counts as one pass, as in Advance. With delay 0.5, duration 2 and loops 3 the
// result is 6.5.
float Tween::totalDuration() const {
  if (loops < 0) return -1;
  return delay + duration * static_cast<float>(std::max(loops, 1));
}

bool Tween::Advance(float dt) {
  if (!active()) return true;
  if (paused) return false;
  if (!guard.alive()) {
    // The target went away: stop silently, as a killed tween.
    killed = true;
    return true;
  }
  if (delayElapsed_ < delay) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return false;
    // Time beyond the delay carries into the first loop: with delay 0.5, 0.4 already waited and dt
    // 0.2, 0.1 is left to play.
    dt = delayElapsed_ - delay;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    if (onStart) onStart();
    // onStart may have killed or completed the tween, in which case nothing more may be applied.
    if (!active()) return true;
  }
  // A negative count stays negative, so the totalLoops > 0 tests fail and the tween never ends by
  // count. An even number of yoyo passes finishes back at the start, hence a final t of 0.
  const int totalLoops = loops == 0 ? 1 : loops;
  const bool evenYoyo = loopType == LoopType::Yoyo && totalLoops > 0 && totalLoops % 2 == 0;
  // Handled apart because the loop below would never shrink elapsed_ and the division would be by
  // zero. Such a tween finishes at once, even when set to loop forever.
  if (duration <= 0) {
    const float t = evenYoyo ? 0.0f : 1.0f;
    Apply(curve ? curve(t) : EaseValue(ease, t), t);
    if (onUpdate && active()) onUpdate();
    Finish();
    return true;
  }
  elapsed_ += dt;
  // One long step can cross several loops: with duration 1 and elapsed_ 2.5, two loops are counted
  // and 0.5 remains.
  while (elapsed_ >= duration) {
    ++loopsDone_;
    if (totalLoops > 0 && loopsDone_ >= totalLoops) {
      elapsed_ = duration;
      const float t = evenYoyo ? 0.0f : 1.0f;
      Apply(curve ? curve(t) : EaseValue(ease, t), t);
      if (onUpdate && active()) onUpdate();
      Finish();
      return true;
    }
    elapsed_ -= duration;
  }
  float t = elapsed_ / duration;
  // Odd passes run backwards. Flipping t before easing makes the return retrace the same curve.
  if (loopType == LoopType::Yoyo && loopsDone_ % 2 == 1) t = 1 - t;
  Apply(curve ? curve(t) : EaseValue(ease, t), t);
  if (onUpdate && active()) onUpdate();
  return !active();
}

void Tween::Finish() {
  if (!active()) return;
  // Set before the callback, so a Kill or Complete made inside onComplete returns early.
  completed = true;
  if (onComplete) onComplete();
}

void Tween::Complete() {
  if (!active()) return;
  // Completing during the delay must still capture the start values before Apply uses them;
  // onStart is not run on this path.
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const int totalLoops = loops == 0 ? 1 : loops;
  const float t = loopType == LoopType::Yoyo && totalLoops > 0 && totalLoops % 2 == 0 ? 0.0f : 1.0f;
  Apply(curve ? curve(t) : EaseValue(ease, t), t);
  Finish();
}

void Tween::Kill() {
  if (!active()) return;
  killed = true;
  if (onKill) onKill();
}

void Sequence::Begin() {
  cursor_ = 0;
}

void Sequence::Apply(float, float t) {
  // The cursor comes from linear progress, so an ease set on the sequence does not affect its
  // timeline.
  const float cursor = duration > 0 ? t * duration : end;
  for (auto& item : items) {
    if (cursor < item.at && !(item.tween && item.position > 0)) continue;
    if (item.callback) {
      if (!item.fired) {
        item.fired = true;
        item.callback();
      }
      continue;
    }
    if (!item.tween || !item.tween->active()) continue;
    // For an item at 2 with position 0.2 and the cursor at 2.5, local is 0.5 and the child
    // advances by 0.3.
    const float local = std::max(0.0f, cursor - item.at);
    const float step = local - item.position;
    item.position = local;
    if (step > 0 || local == 0) item.tween->Advance(step);
    // A child's callbacks may have ended this sequence; the later items must then stay untouched.
    if (!active()) return;
  }
  cursor_ = cursor;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = tween_.lock()) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
  if (auto t = tween_.lock()) t->curve = std::move(curve);
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto t = tween_.lock()) t->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool realtime) {
  if (auto t = tween_.lock()) t->realtime = realtime;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto t = tween_.lock()) {
    t->loops = loops;
    t->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* target, const Object* owner) {
  if (auto t = tween_.lock()) {
    t->target = target;
    // Without an owner the existing guard is kept.
    if (owner) t->guard = LifeGuard(owner);
  }
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onStart = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onUpdate = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onKill = std::move(fn);
  return *this;
}

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->active();
}
bool TweenHandle::IsPlaying() const {
  auto t = tween_.lock();
  return t && t->active() && !t->paused;
}
void TweenHandle::Pause() {
  if (auto t = tween_.lock()) t->paused = true;
}
void TweenHandle::Play() {
  if (auto t = tween_.lock()) t->paused = false;
}
void TweenHandle::Kill(bool complete) {
  auto t = tween_.lock();
  if (!t) return;
  // Complete leaves the tween inactive, so the Kill after it returns early and onKill does not
  // follow onComplete.
  if (complete) t->Complete();
  t->Kill();
}
void TweenHandle::Complete() {
  if (auto t = tween_.lock()) t->Complete();
}
float TweenHandle::Elapsed() const {
  auto t = tween_.lock();
  return t ? t->elapsed() : 0;
}
float TweenHandle::Duration() const {
  auto t = tween_.lock();
  return t ? t->duration : 0;
}

}  // namespace engine
