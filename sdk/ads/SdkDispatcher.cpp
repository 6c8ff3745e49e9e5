#include "sdk/ads/SdkDispatcher.h"

#include <algorithm>

namespace sdk {

SdkDispatcher::SdkDispatcher(int threads) {
  const int count = std::clamp(threads, 1, 16);
  threads_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Worker(); });
}

SdkDispatcher::~SdkDispatcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  // Work that never started goes now, on the owner's thread, after every SDK thread is gone.
  queue_.clear();
}

double SdkDispatcher::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void SdkDispatcher::AdvanceTo(double seconds) {
  {
    std::lock_guard lock(mutex_);
    if (lockstep_) frontier_ = nextSequence_;
    now_ = std::max(now_, seconds);
  }
  wake_.notify_all();
}

void SdkDispatcher::SetLockstep(bool on) {
  {
    std::lock_guard lock(mutex_);
    lockstep_ = on;
    frontier_ = on ? nextSequence_ : UINT64_MAX;
  }
  wake_.notify_all();
}

void SdkDispatcher::Post(double delaySeconds, std::function<void()> work, uint64_t channel) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    double due = now_ + std::max(0.0, delaySeconds);
    if (channel != 0) {
      double& last = lastDue_[channel];
      due = std::max(due, last);
      last = due;
    }
    queue_.emplace(Key{due, nextSequence_++}, Item{channel, std::move(work)});
  }
  wake_.notify_one();
}

uint64_t SdkDispatcher::NewChannel() {
  std::lock_guard lock(mutex_);
  return nextChannel_++;
}

void SdkDispatcher::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (running_ == 0 && !AnyDue()); });
}

size_t SdkDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool SdkDispatcher::AnyDue() const {
  for (auto it = queue_.begin(); it != queue_.end() && it->first.due <= now_; ++it)
    if (it->first.sequence < frontier_) return true;
  return false;
}

std::map<SdkDispatcher::Key, SdkDispatcher::Item>::iterator SdkDispatcher::NextRunnable() {
  if (lockstep_ && running_ > 0) return queue_.end();
  for (auto it = queue_.begin(); it != queue_.end() && it->first.due <= now_; ++it) {
    if (it->first.sequence >= frontier_) continue;
    // In lockstep the first due item runs next, or nothing does: its order is the contract.
    if (lockstep_ || it->second.channel == 0 || !busy_.count(it->second.channel)) return it;
  }
  return queue_.end();
}

void SdkDispatcher::Worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto it = queue_.end();
    wake_.wait(lock, [&] {
      if (stop_) return true;
      it = NextRunnable();
      return it != queue_.end();
    });
    if (stop_) return;
    Item item = std::move(it->second);
    queue_.erase(it);
    if (item.channel != 0) busy_.insert(item.channel);
    ++running_;
    lock.unlock();
    item.work();
    item.work = nullptr;  // what the work captured goes before the lock is taken again
    lock.lock();
    --running_;
    if (item.channel != 0) {
      busy_.erase(item.channel);
      // A channel with nothing due later needs no memory of its last item.
      if (auto last = lastDue_.find(item.channel); last != lastDue_.end() && last->second <= now_) lastDue_.erase(last);
    }
    // The channel's next item (in lockstep, any next item) may now run on any thread.
    if (item.channel != 0 || lockstep_) wake_.notify_all();
    if (running_ == 0 && !AnyDue()) idle_.notify_all();
  }
}

}  // namespace sdk
