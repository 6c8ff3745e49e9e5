#pragma once
// A list of listeners: widgets, input services and the game invoke them for button clicks, value
// changes, finger gestures and the game's own notifications. A listener may be tied to an owner
// and is skipped and dropped once the owner is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LifeGuard.h"

namespace engine {

/// Listeners called in the order they were added; safe to change while it is being invoked (the
/// list itself must outlive its Invoke).
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; with an owner (a scene object) it is dropped once the owner is destroyed.
  /// Returns an id for RemoveListener.
  int AddListener(Listener listener) { return Add(std::move(listener), LifeGuard()); }
  template <class Owner>
  int AddListener(Listener listener, const Owner* owner) {
    return Add(std::move(listener), LifeGuard(owner));
  }
  /// Removes one listener; false when the id is not (or no longer) listening.
  bool RemoveListener(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id && !(*it)->removed) {
        (*it)->removed = true;
        if (invoking_ == 0) entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    if (invoking_ == 0) entries_.clear();
  }
  /// Listeners whose owner is still alive.
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += !e->removed && e->owner.alive() ? 1 : 0;
    return n;
  }
  /// Calls every listener present when the call starts and not removed since. No snapshot is
  /// copied (lists the game invokes every frame hold hundreds of listeners): while a call runs,
  /// removed entries stay in place, marked, and added ones go after the end the call stops at.
  void Invoke(Args... args) {
    if (invoking_ == 0) Compact();
    ++invoking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      // The entry itself is shared: it stays put when a listener adds more and the list grows.
      Entry& e = *entries_[i];
      if (!e.removed && e.owner.alive()) e.listener(args...);
    }
    if (--invoking_ == 0) Compact();
  }

 private:
  int Add(Listener listener, const LifeGuard& owner) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->listener = std::move(listener);
    entry->owner = owner;
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
  }
  struct Entry {
    int id = 0;
    Listener listener;
    LifeGuard owner;
    bool removed = false;
  };
  void Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed || !e->owner.alive(); });
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  int invoking_ = 0;  // calls of Invoke under way
  int nextId_ = 1;
};

}  // namespace engine
