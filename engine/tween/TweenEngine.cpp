/*
 * Builds sequences and drives the tweens held in one shared list. New tweens are stamped with the
 * current frame and added; Update advances them from a later frame on and then drops those that
 * have ended or now belong to a sequence. SequenceHandle keeps the timeline's items, end,
 * lastStart and duration in step, so a sequence advances like a plain tween whose duration is its
 * whole timeline. Callbacks may add tweens during a pass, so the loops work on a fixed count or a
 * copy.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>

#include "engine/app/Time.h"

namespace engine {

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  if (auto s = sequence_.lock()) Place(s->end, tween);
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (auto s = sequence_.lock()) Place(s->lastStart, tween);
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& tween) {
  Place(std::max(0.0f, at), tween);
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto s = sequence_.lock()) {
    // The gap counts as the last item: with end at 2 and an interval of 1, a following Join lands
    // at 2 and a following Append at 3.
    s->lastStart = s->end;
    s->end += std::max(0.0f, seconds);
    s->duration = s->end;
  }
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
  if (auto s = sequence_.lock()) {
    Sequence::Item item;
    // The callback sits at the current end and moves neither end nor lastStart, so a tween
    // appended next starts at the same time, after it in the list.
    item.at = s->end;
    item.callback = std::move(callback);
    s->items.push_back(std::move(item));
  }
  return *this;
}

void SequenceHandle::Place(float at, const TweenHandle& tween) {
  auto s = sequence_.lock();
  auto t = tween.get();
  // A sequence cannot contain itself, and ended tweens are refused.
  if (!s || !t || t.get() == s.get() || !t->active()) return;
  // The sequence now drives the tween; the engine leaves it alone.
  t->inSequence = true;
  Sequence::Item item;
  item.at = at;
  item.tween = t;
  s->items.push_back(std::move(item));
  // Stability keeps items with equal times in the order they were added, which is the order
  // Sequence::Apply visits them.
  std::stable_sort(s->items.begin(), s->items.end(),
                   [](const Sequence::Item& a, const Sequence::Item& b) { return a.at < b.at; });
  s->lastStart = at;
  // A child at 1 with delay 0.5 and duration 2 needs an end of 3.5; an end already at 5 stays. A
  // child that loops forever reports -1 and adds no length. The length is read here, so settings
  // changed on the child later do not extend the sequence.
  s->end = std::max(s->end, at + std::max(0.0f, t->totalDuration()));
  s->duration = s->end;
}

TweenHandle TweenEngine::Add(std::shared_ptr<Tween> tween) {
  tween->createdFrame = time_.frameCount();
  TweenHandle handle(tween);
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenEngine::Function(float duration, std::function<void()> begin,
                                  std::function<void(float, float)> apply) {
  auto t = std::make_shared<FunctionTween>();
  t->duration = duration;
  t->begin = std::move(begin);
  t->apply = std::move(apply);
  return Add(std::move(t));
}

SequenceHandle TweenEngine::NewSequence() {
  auto s = std::make_shared<Sequence>();
  s->createdFrame = time_.frameCount();
  tweens_.push_back(s);
  return SequenceHandle(s);
}

TweenHandle TweenEngine::DelayedCall(float seconds, std::function<void()> callback, bool realtime) {
  auto t = std::make_shared<FunctionTween>();
  // The wait is the duration, with no apply callback, and the call is onComplete. Killing the
  // tween therefore cancels the call, while completing it makes the call early.
  t->duration = std::max(0.0f, seconds);
  t->ease = Ease::Linear;
  t->realtime = realtime;
  t->onComplete = std::move(callback);
  return Add(std::move(t));
}

void TweenEngine::Update() {
  updating_ = true;
  const float dt = time_.deltaTime();
  const float udt = time_.unscaledDeltaTime();
  const uint64_t frame = time_.frameCount();
  // Tweens added during the pass wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Holds its own reference, since a callback in Advance may add a tween and reallocate the
    // vector.
    auto tween = tweens_[i];
    if (tween->inSequence || !tween->active() || tween->createdFrame == frame) continue;
    tween->Advance(tween->realtime ? udt : dt);
  }
  updating_ = false;
  // Erasing waits until the pass is over so the indices stay valid. Sequence children survive
  // leaving the list because their Item shares ownership.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active() || t->inSequence; });
}

int TweenEngine::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  // The list only grows between passes of Update (which drops the finished), so the tweens of
  // now are its first `count`; what a completion adds is left alone, as a snapshot would.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<Tween> t = tweens_[i];
    if (t->target != target || !t->active()) continue;
    if (complete) t->Complete();
    t->Kill();
    ++killed;
  }
  return killed;
}

void TweenEngine::KillAll(bool complete) {
  auto snapshot = tweens_;
  for (auto& t : snapshot) {
    // Children are passed over: they move only through their sequence, which is itself stopped
    // here.
    if (!t->active() || t->inSequence) continue;
    if (complete) t->Complete();
    t->Kill();
  }
}

size_t TweenEngine::activeCount() const {
  // Ended tweens stay listed until the next Update, so the vector's size would count too many.
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active() && !t->inSequence; }));
}

}  // namespace engine
