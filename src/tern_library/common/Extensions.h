#pragma once
// Sequence helpers.
#include <utility>

namespace Tern_Library::Common::Extensions {

/// Runs `action` on each element of `sequence`, in order.
template <class Sequence, class Action>
void ForEach(Sequence&& sequence, Action&& action) {
  for (auto&& element : sequence) action(element);
}

}  // namespace Tern_Library::Common::Extensions
