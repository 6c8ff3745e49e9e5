#pragma once
// A narrow thing a higher folder supplies to the folders below it: the lower folder names what
// it needs (an interface of its own, or one of its own objects), and the folder that has it sets
// the query once it is wired. The query is asked at every use, so it reads null while nothing
// supplies it and once its supplier is gone. `Tag` tells apart two things of one type.
#include <functional>
#include <utility>

namespace Game::Scripts {

template <class T, class Tag = T>
class Supplied {
 public:
  using Query = std::function<T*()>;

  /// What is supplied now, or null.
  static T* Get() {
    const Query& query = Slot();
    return query ? query() : nullptr;
  }
  /// Replaces the query; a query holds handles or reads a live registry, never raw pointers.
  static void Supply(Query query) { Slot() = std::move(query); }

 private:
  // A function-local slot: suppliers may set it before the program's other statics exist.
  static Query& Slot() {
    static Query query;
    return query;
  }
};

}  // namespace Game::Scripts
