#pragma once
// The pending delivery ("DeliveryData"): the queue of order lines and the countdown of its head.
#include <vector>

#include "src/core/CardItem.h"

namespace Game::Scripts {

struct DeliveryData {
  /// Seconds left for the head of the queue.
  float currentTime = 0;
  std::vector<CardItem> cardItems;

  template <class V>
  void VisitFields(V& v) {
    v("currentTime", currentTime);
    v("cardItems", cardItems);
  }
};

}  // namespace Game::Scripts
