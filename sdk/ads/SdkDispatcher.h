#pragma once
// The threads of the sandbox ad SDKs: work posted here runs on one of a few SDK threads once the
// sandbox clock reaches its due time, the way a real SDK answers from its own threads after a
// network round trip.
//
// The clock is the host's: it only moves when AdvanceTo is called (the sandbox feeds it the
// engine's real frame time), so tests and headless runs decide exactly when work falls due.
// Work posted on the same channel (one ad, one ad unit) runs one item at a time in the order it
// was posted, so an ad's events never overtake each other; different channels run in parallel.
// Destroying the dispatcher joins its threads and drops work that has not started.
//
// In lockstep (headless runs and tests) the answers must not depend on how the threads are
// scheduled: work posted after the last AdvanceTo waits for the next one, and due work runs one
// item at a time in due order, so the SDKs' callbacks reach the host in the same order and at the
// same frame on every run.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace sdk {

class SdkDispatcher {
 public:
  /// Starts `threads` SDK threads (at least 1).
  explicit SdkDispatcher(int threads);
  ~SdkDispatcher();
  SdkDispatcher(const SdkDispatcher&) = delete;
  SdkDispatcher& operator=(const SdkDispatcher&) = delete;

  /// The sandbox clock, in seconds.
  double Now() const;
  /// Moves the clock forward to `seconds`; earlier times are ignored.
  void AdvanceTo(double seconds);
  /// Runs `work` on an SDK thread once the clock reaches Now() + `delaySeconds`. Channel 0 has no
  /// ordering; on any other channel items run one at a time, in posting order.
  void Post(double delaySeconds, std::function<void()> work, uint64_t channel = 0);
  /// A channel number not used before.
  uint64_t NewChannel();
  /// Turns lockstep on or off (see above); off by default.
  void SetLockstep(bool on);
  /// Blocks until no work is due or running (work due later stays queued).
  void WaitIdle();
  /// Work queued, due or not.
  size_t pending() const;
  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  struct Key {
    double due;
    uint64_t sequence;
    bool operator<(const Key& other) const { return due != other.due ? due < other.due : sequence < other.sequence; }
  };
  struct Item {
    uint64_t channel;
    std::function<void()> work;
  };

  void Worker();
  /// The first due item whose channel is free; end() when none. Needs the lock.
  std::map<Key, Item>::iterator NextRunnable();
  bool AnyDue() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<Key, Item> queue_;
  std::map<uint64_t, double> lastDue_;  // per channel, so a channel's items never reorder
  std::set<uint64_t> busy_;
  double now_ = 0;
  uint64_t nextSequence_ = 1;
  uint64_t nextChannel_ = 1;
  int running_ = 0;
  bool stop_ = false;
  bool lockstep_ = false;
  uint64_t frontier_ = UINT64_MAX;  // in lockstep, work posted from this sequence on waits
  std::vector<std::thread> threads_;
};

}  // namespace sdk
