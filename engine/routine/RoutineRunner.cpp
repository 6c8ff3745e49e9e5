/*
 * Steps coroutines, each entry holding a stack with the started routine at the bottom and the
 * innermost awaited child on top; only the top is resumed. Start and the two passes drive entries
 * through Advance. While one of them is active passDepth_ is above zero and entries_ may grow but
 * not shrink; Sweep removes ended entries once the depth is back at zero. A routine may therefore
 * start or stop others, or itself, from inside a step.
 */
#include "engine/routine/RoutineRunner.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Waits compare against deadlines computed from summed frame times; allow rounding.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_) DestroyFrames(*e);
}

RoutineHandle RoutineRunner::Start(const Object* host, Routine routine) {
  if (!routine) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->host = host;
  entry->hostGuard = LifeGuard(host);
  entry->stack.push_back(routine.Release());
  // The entry lives on the heap, so this reference survives when a nested Start makes the vector
  // reallocate.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // Copied out before the first step, since a routine that finishes at once is swept before the
  // return.
  const RoutineHandle handle{e.id};
  ++passDepth_;
  Advance(e);
  --passDepth_;
  if (passDepth_ == 0) Sweep();
  return handle;
}

// Destroys the innermost child first, then its parents, the reverse of the order in which they
// were awaited.
void RoutineRunner::DestroyFrames(Entry& entry) {
  while (!entry.stack.empty()) {
    entry.stack.back().destroy();
    entry.stack.pop_back();
  }
}

void RoutineRunner::Advance(Entry& e) {
  e.running = true;
  while (!e.stack.empty() && !e.stopRequested) {
    Routine::Handle top = e.stack.back();
    top.resume();
    // Stop only sets the flag on a running entry, because a coroutine frame must not be destroyed
    // while it executes. By now it has suspended, and the frames go after the loop.
    if (e.stopRequested) break;
    if (top.done()) {
      top.destroy();
      e.stack.pop_back();
      continue;  // the parent's wait on this child is over: resume it at once
    }
    auto& p = top.promise();
    if (p.wait == Routine::WaitKind::Child) {
      // The child's handle moves from the promise to the stack, which alone destroys it from then
      // on. Looping runs the child's first step at once; for an empty Routine nothing is pushed
      // and the parent simply resumes.
      Routine::Handle child = std::exchange(p.child, {});
      p.wait = Routine::WaitKind::None;
      if (child) e.stack.push_back(child);
      continue;
    }
    // The wait counts from the moment of suspension: 2.5 seconds asked for at time 10 gives a
    // deadline of 12.5. Each new co_await clears deadlineSet.
    if (!p.deadlineSet) {
      if (p.wait == Routine::WaitKind::GameSeconds) p.deadline = time_.time() + p.seconds;
      if (p.wait == Routine::WaitKind::RealSeconds) p.deadline = time_.unscaledTime() + p.seconds;
      p.deadlineSet = true;
    }
    e.suspendedFrame = time_.frameCount();
    break;
  }
  e.running = false;
  if (e.stopRequested) DestroyFrames(e);
}

// Needs a non-empty stack, which the frame pass checks first. A missing condition counts as
// fulfilled for both WaitUntil and WaitWhile, so such a wait ends at the next check.
bool RoutineRunner::Ready(const Entry& e) const {
  const auto& p = e.stack.back().promise();
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame:
      return true;
    case Routine::WaitKind::GameSeconds:
      return time_.time() + kTimeTolerance >= p.deadline;
    case Routine::WaitKind::RealSeconds:
      return time_.unscaledTime() + kTimeTolerance >= p.deadline;
    case Routine::WaitKind::Until:
      return !p.condition || p.condition();
    case Routine::WaitKind::While:
      return !p.condition || !p.condition();
    case Routine::WaitKind::EndOfFrame:
    case Routine::WaitKind::Child:
      return false;
  }
  return false;
}

void RoutineRunner::RunFramePass() {
  ++passDepth_;
  // The count is fixed up front: routines started during the pass already ran their first step in
  // Start. Indexing stays valid because nothing is erased before the sweep.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stack.empty() || e.stopRequested) continue;
    if (!e.hostGuard.alive()) {
      DestroyFrames(e);
      continue;
    }
    // A routine never resumes in the frame in which it suspended.
    if (e.suspendedFrame == time_.frameCount()) continue;
    if (e.stack.back().promise().wait == Routine::WaitKind::EndOfFrame) continue;
    if (Ready(e)) Advance(e);
  }
  --passDepth_;
  if (passDepth_ == 0) Sweep();
}

void RoutineRunner::RunEndOfFramePass() {
  ++passDepth_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stack.empty() || e.stopRequested) continue;
    if (!e.hostGuard.alive()) {
      DestroyFrames(e);
      continue;
    }
    // There is no suspendedFrame check here, as the wait normally ends in the frame it began. A
    // routine that awaits EndOfFrame again in this step is not visited twice, so it resumes in a
    // later pass.
    if (e.stack.back().promise().wait == Routine::WaitKind::EndOfFrame) Advance(e);
  }
  --passDepth_;
  if (passDepth_ == 0) Sweep();
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e->id != handle.id) continue;
    if (e->running)
      e->stopRequested = true;
    else
      DestroyFrames(*e);
    break;
  }
  // Inside a pass the emptied entry stays in place, and the outermost call sweeps it.
  if (passDepth_ == 0) Sweep();
}

void RoutineRunner::StopAll(const Object* host) {
  // Routines without a host are not reached this way; they end by themselves, through Stop or
  // through StopEverything.
  if (!host) return;
  for (auto& e : entries_) {
    if (e->host != host || e->stack.empty()) continue;
    if (e->running)
      e->stopRequested = true;
    else
      DestroyFrames(*e);
  }
  if (passDepth_ == 0) Sweep();
}

void RoutineRunner::StopEverything() {
  for (auto& e : entries_) {
    if (e->running)
      e->stopRequested = true;
    else
      DestroyFrames(*e);
  }
  if (passDepth_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  // A routine that has been told to stop counts as ended even while its last step is still
  // executing.
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->stack.empty() && !e->stopRequested;
  return false;
}

size_t RoutineRunner::activeCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const auto& e) { return !e->stack.empty() && !e->stopRequested; }));
}

void RoutineRunner::Sweep() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stack.empty() && !e->running; });
}

}  // namespace engine
