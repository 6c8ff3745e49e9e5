#include "src/floor/DeliveryManager.h"

#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::GamePlay {

namespace {
DeliveryManager* current = nullptr;
}

DeliveryManager* DeliveryManager::instance() { return current; }

void DeliveryManager::SetupADelivery(const std::vector<CardItem>& aList) {
  if (aList.empty()) return;
  listDeliveryItems.insert(listDeliveryItems.end(), aList.begin(), aList.end());
  const ProductSOData* head = listDeliveryItems.front().item;
  targetTime = head ? head->deliveryTime : 0;
  currentE = static_cast<float>(head && head->energyCost != 0 ? head->energyCost : kDefaultSkipEnergy);
  hasItem = true;
}

// Unfinished: the reward box itself comes with the delivery work.
void DeliveryManager::SpawnBoxReward() {}

void DeliveryManager::SaveData() const { PlayerDataPref::SaveDelivery(listDeliveryItems, targetTime); }

void DeliveryManager::LoadData() {
  auto saved = PlayerDataPref::LoadDelivery();
  if (!saved || saved->cardItems.empty() || !(saved->currentTime > 0)) return;
  SetupADelivery(saved->cardItems);
  targetTime = saved->currentTime;
}

void DeliveryManager::Awake() {
  current = this;
  LoadData();
}

void DeliveryManager::OnDestroy() {
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts::GamePlay
