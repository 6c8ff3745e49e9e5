#pragma once
// A list of callbacks that several listeners join and leave (the economy's notifications).
#include <functional>
#include <utility>
#include <vector>

namespace Game::Scripts {

template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds a listener; the id removes it again.
  int Add(Fn fn) {
    entries_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  /// Runs every listener; listeners may join or leave while it runs (a copy is iterated).
  void operator()(Args... args) const {
    if (entries_.empty()) return;
    const auto copy = entries_;
    for (const auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace Game::Scripts
