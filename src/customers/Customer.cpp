#include "src/customers/Customer.h"

#include "src/customers/ShopInteractionPoint.h"

namespace Game::Scripts::GamePlay {

void Customer::Init() {
  currentShopPoint.reset();
  destination = node().position();
}

void Customer::UpdateDestination() {
  if (auto* spot = currentShopPoint.get()) destination = spot->GetWaitingPosition(this);
}

}  // namespace Game::Scripts::GamePlay
