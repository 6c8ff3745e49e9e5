#pragma once
// One shopping spot in front of a piece of furniture: the display slots a customer standing
// here can take products from, and the queue of customers using it. The spot's forward axis
// points away from the queue.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class Customer;
class DisplayPack;

class ShopInteractionPoint : public engine::Component {
 public:
  std::vector<engine::Ref<DisplayPack>> listDisplay;
  std::vector<engine::Ref<Customer>> listWaiting;

  /// Nobody is here and a slot holds a product; false for a spot without slots.
  bool CanBuy();
  void AddCustomer(Customer* aCus);
  /// Removes `aCus`; the customers still queued re-target at once.
  void RemoveCustomer(Customer* aCus);
  /// `aCus` is first in the queue.
  bool CanBuyProducts(Customer* aCus);
  /// Where `aCus` waits: one unit behind the spot per place in the queue.
  engine::Vec3 GetWaitingPosition(Customer* aCus);

  template <class V>
  void VisitFields(V& v) {
    v("listDisplay", listDisplay);
  }

 private:
  void Prune();
};

}  // namespace Game::Scripts::GamePlay
