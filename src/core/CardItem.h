#pragma once
// One order line: an item and a number of packages (the cart, the delivery queue).
#include "src/core/ProductSOData.h"

namespace Game::Scripts {

struct CardItem {
  const ProductSOData* item = nullptr;
  /// Packages.
  int count = 0;

  template <class V>
  void VisitFields(V& v) {
    v("item", item);
    v("count", count);
  }
};

}  // namespace Game::Scripts
