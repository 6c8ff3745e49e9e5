/*
 * Keeps the customers at one shopping spot in order of arrival; the one at the front may take
 * products. References to customers that no longer exist are pruned before the queue is judged, so
 * they neither block the spot nor hold a place. When someone leaves, the others are told to work
 * out their destination again.
 */
#include "src/customers/ShopInteractionPoint.h"

#include <algorithm>

#include "src/customers/Customer.h"
#include "src/floor/DisplayPack.h"

namespace Game::Scripts::GamePlay {

void ShopInteractionPoint::Prune() {
  std::erase_if(listWaiting, [](const engine::Ref<Customer>& r) { return !r; });
}

bool ShopInteractionPoint::CanBuy() {
  Prune();
  if (!listWaiting.empty()) return false;
  return std::any_of(listDisplay.begin(), listDisplay.end(), [](const auto& d) { return d && d->HaveProduct(); });
}

void ShopInteractionPoint::AddCustomer(Customer* aCus) {
  if (!aCus) return;
  // Adding a customer twice keeps its first place.
  if (std::find(listWaiting.begin(), listWaiting.end(), engine::Ref<Customer>(aCus)) == listWaiting.end())
    listWaiting.emplace_back(aCus);
}

void ShopInteractionPoint::RemoveCustomer(Customer* aCus) {
  auto it = std::find(listWaiting.begin(), listWaiting.end(), engine::Ref<Customer>(aCus));
  if (it != listWaiting.end()) listWaiting.erase(it);
  Prune();
  // Walks a copy, because UpdateDestination may lead back here and change the queue during the
  // loop.
  for (const auto& c : std::vector(listWaiting))
    if (Customer* other = c.get()) other->UpdateDestination();
}

bool ShopInteractionPoint::CanBuyProducts(Customer* aCus) {
  Prune();
  return aCus && !listWaiting.empty() && listWaiting.front().get() == aCus;
}

engine::Vec3 ShopInteractionPoint::GetWaitingPosition(Customer* aCus) {
  Prune();
  auto it = std::find(listWaiting.begin(), listWaiting.end(), engine::Ref<Customer>(aCus));
  // Index 0 stands on the spot and index 2 two units behind it; a customer not in the queue gets
  // -1, one unit in front.
  const float index = it == listWaiting.end() ? -1.0f : static_cast<float>(it - listWaiting.begin());
  return node().position() - node().forward() * index;
}

}  // namespace Game::Scripts::GamePlay
