/*
 * A locked first-in, first-out queue of actions, filled by Enqueue and emptied one at a time by
 * Take.
 */
#include "src/tern_library/ads/AdsHandoff.h"

namespace Tern_Library::NET {

void AdsHandoff::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

std::function<void()> AdsHandoff::Take() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return {};
  // The action is moved out under the lock but runs in the caller after its release, so it may
  // call Enqueue itself without deadlocking.
  std::function<void()> action = std::move(queue_.front());
  queue_.pop_front();
  return action;
}

size_t AdsHandoff::size() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace Tern_Library::NET
