#pragma once
// A list of callbacks run together, as the library's events are: subscribers add and remove
// themselves, and an invocation runs everyone subscribed when it started.
#include <functional>
#include <utility>
#include <vector>

namespace Tern_Library::Common {

template <class... Args>
class Callbacks {
 public:
  using Callback = std::function<void(Args...)>;

  /// Adds a callback; returns an id for Remove. Empty callbacks are ignored (id 0).
  int Add(Callback callback) {
    if (!callback) return 0;
    entries_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  /// Runs every callback in the order added. Callbacks may add or remove others meanwhile: the
  /// list is copied first.
  template <class... A>
  void Invoke(A&&... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) e.second(args...);
  }

 private:
  std::vector<std::pair<int, Callback>> entries_;
  int nextId_ = 1;
};

}  // namespace Tern_Library::Common
