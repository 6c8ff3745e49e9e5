#pragma once
// Delivery of ordered stock and furniture. Only the queue and its persistence exist yet: the
// queue is restored when the component is created and saved with the game. The countdown, the
// delivery panel, the energy skip, dropping the boxes and the reward box come with the delivery
// work.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CardItem.h"

namespace Game::Scripts::GamePlay {

class DeliveryManager : public engine::Component {
 public:
  /// Skipping a line whose item names no energy cost costs this much.
  static constexpr int kDefaultSkipEnergy = 5;

  /// The delivery of the running scene, or null.
  static DeliveryManager* instance();

  /// The queue; its head is being counted down.
  std::vector<CardItem> listDeliveryItems;
  /// Seconds left before the head line is delivered.
  float targetTime = 0;
  bool hasItem = false;
  /// Energy price of skipping the head line.
  float currentE = 0;
  /// A reward box exists in the world.
  bool haveRewardBox = false;
  /// Where delivered boxes appear; returned boxes wait near it.
  engine::Ref<engine::SceneNode> spawnPosition;
  /// Where a reward box stands.
  engine::Ref<engine::SceneNode> spawnRewardBoxPosition;

  /// Appends the lines and restarts the head's countdown from its full delivery time.
  void SetupADelivery(const std::vector<CardItem>& aList);
  /// After a paid order: offers a reward box unless one stands in the world.
  void SpawnBoxReward();
  /// Writes the queue and the head's countdown ("DeliveryData").
  void SaveData() const;
  /// Restores a saved delivery that still has lines and time left; otherwise the queue is empty.
  void LoadData();

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("spawnPosition", spawnPosition);
    v("spawnRewardBoxPosition", spawnRewardBoxPosition);
  }
};

}  // namespace Game::Scripts::GamePlay
