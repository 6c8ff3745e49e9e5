#pragma once
// Picks from a list without repeats: every element comes once per pass, in random order, before
// any comes again (shuffled playlists, spawning each kind in turn).
#include <vector>

#include "src/tern_library/common/RandomMaster.h"

namespace Tern_Library::Common {

template <class T>
class RandomNoRepeat {
 public:
  explicit RandomNoRepeat(std::vector<T> list) : listRandom(std::move(list)) {}

  /// The next pick; a new pass starts when the last one is used up. The type's default value
  /// when the list is empty.
  T Random() {
    if (ListTemp.empty()) ListTemp = listRandom;
    if (ListTemp.empty()) return T{};
    const auto index = static_cast<size_t>(RandomMaster::Rng().Range(0, static_cast<int>(ListTemp.size())));
    // Removing the picked position leaves the same elements as removing the first equal one.
    T picked = ListTemp[index];
    ListTemp.erase(ListTemp.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
  }

  std::vector<T> listRandom;
  std::vector<T> ListTemp;
};

}  // namespace Tern_Library::Common
