#pragma once
// Delivery of ordered stock and furniture: the queue of order lines, the countdown of its head
// shown on the HUD's delivery panel with the energy price of skipping it, the boxes dropped at
// the delivery spot when it ends, the reward box offered after a purchase, and the queue's
// save and restore.
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CardItem.h"
#include "src/core/DeliveryRecord.h"

namespace engine {
class Label;
}

namespace Game::Scripts::GamePlay {

class DeliveryManager : public engine::Component, public DeliveryRecord {
 public:
  /// Skipping a line whose item names no energy cost costs this much.
  static constexpr int kDefaultSkipEnergy = 5;
  /// Game seconds between two boxes of one line.
  static constexpr float kBoxInterval = 0.1f;
  /// Countdown of an unclaimed reward box.
  static constexpr float kRewardBoxSeconds = 90;

  /// The delivery of the running scene, or null.
  static DeliveryManager* instance();

  /// Countdown text; its localised template takes minutes and seconds.
  engine::Ref<engine::Label> textTimeCount;
  std::string textTimeCountKey = "_deliveryTime";
  /// Skip price.
  engine::Ref<engine::Label> energyCost;
  /// Where delivered boxes appear; returned boxes wait near it.
  engine::Ref<engine::SceneNode> spawnPosition;
  /// Where a reward box stands.
  engine::Ref<engine::SceneNode> spawnRewardBoxPosition;
  /// The HUD's delivery panel: countdown, price, skip button.
  engine::Ref<engine::SceneNode> deliveryView;

  /// The queue; its head is being counted down.
  std::vector<CardItem> listDeliveryItems;
  /// Seconds left before the head line is delivered.
  float targetTime = 0;
  bool hasItem = false;
  /// Energy price of skipping the head line.
  float currentE = 0;
  /// A reward box exists in the world.
  bool haveRewardBox = false;

  /// Appends the lines and restarts the head's countdown from its full delivery time.
  void SetupADelivery(const std::vector<CardItem>& aList);
  /// The skip button: pays the energy and delivers the head line next frame.
  void OnSkipEnergyClick();
  /// After a purchase: a free box of a product of the next licence, unless one waits already.
  void SpawnBoxReward();
  /// The head line has arrived: its boxes are dropped one after another.
  void OnDelivertDone();
  /// Writes the queue and the head's countdown ("DeliveryData").
  void SaveData() const override;
  /// Restores a saved delivery that still has lines and time left; otherwise the queue is empty.
  void LoadData();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("textTimeCount", textTimeCount);
    v("textTimeCountKey", textTimeCountKey);
    v("energyCost", energyCost);
    v("spawnPosition", spawnPosition);
    v("spawnRewardBoxPosition", spawnRewardBoxPosition);
    v("deliveryView", deliveryView);
  }

 private:
  void ShowView(bool show);
  void ShowPrice();
  engine::Routine DropBoxes(CardItem line);
};

}  // namespace Game::Scripts::GamePlay
