#pragma once
// The one way from SDK threads to game code: SDK callbacks put work here, from any thread, and
// the ads facade runs it on the main thread, one item per frame. It also carries the rewarded
// flag: an SDK thread marks which rewarded show earned its reward, the facade takes the mark on
// its next frame. Tiers and SDK listeners share it by pointer, so it outlives whoever goes first.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace Tern_Library::NET {

class AdsHandoff {
 public:
  /// Queues `action` for the main thread; an empty action is ignored. Any thread.
  void Enqueue(std::function<void()> action);
  /// The oldest queued action, or an empty one. Main thread.
  std::function<void()> Take();
  size_t size() const;

  /// The rewarded show numbered `ticket` earned its reward. Any thread.
  void MarkRewardEarned(uint64_t ticket) { earnedTicket_.store(ticket); }
  /// The show that earned a reward since the last call, or 0. Main thread.
  uint64_t TakeRewardEarned() { return earnedTicket_.exchange(0); }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  std::atomic<uint64_t> earnedTicket_{0};
};

}  // namespace Tern_Library::NET
