#pragma once
// A shopper.
//
// Unfinished: the state machine, walking, shopping, queueing and paying come with the customers
// work. Only what the store and the shopping spots call exists: the fresh start from the pool and
// re-targeting to the customer's place in its spot's queue.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class ShopInteractionPoint;

class Customer : public engine::Component {
 public:
  /// The spot the customer shops at, or none.
  engine::Ref<ShopInteractionPoint> currentShopPoint;
  /// Where the customer is heading.
  engine::Vec3 destination{0, 0, 0};

  /// A fresh start after leaving the pool.
  void Init();
  /// Heads for the customer's current place in its spot's queue.
  void UpdateDestination();
};

}  // namespace Game::Scripts::GamePlay
