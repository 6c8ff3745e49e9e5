#pragma once
// Registers the component types of customers and checkout: shoppers, their flow, the counters with their payment screen
// and cash register, hired cashiers.

namespace Game::Scripts {

/// Adds this folder's component types and wired methods with their execution orders; called
/// once per registration of the game (src/coordinator/GameComponents.h), safe to call again.
void RegisterCustomerComponents();

}  // namespace Game::Scripts
