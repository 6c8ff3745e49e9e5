#pragma once
// A card box's saved record, and the saved list of every box in the world ("SaveCardBoard").
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/core/CatalogueEnums.h"

namespace Game::Scripts {

struct CardBoxData {
  /// A reward box's countdown starts at this many seconds; a saved one cannot have more left.
  static constexpr float kMaxRewardTime = 90;

  /// Always written 0 and never read.
  BoxType boxType = BoxType::Box8x8x8;
  /// Name of the box template.
  std::string BoxName;
  /// World position.
  engine::Vec3 position{0, 0, 0};
  /// World rotation.
  engine::Quat rotation{1, 0, 0, 0};
  /// Asset name of the content; "" when none.
  std::string itemName;
  /// Units inside.
  int itemNumber = 0;
  bool isOpen = false;
  ItemType itemType = ItemType::Product;
  bool isReward = false;
  /// Seconds left on a reward box.
  float rewardTime = 0;
  bool isNewBox = false;

  /// Makes a record read from storage safe to restore: content the catalogue lacks is dropped
  /// (the box comes back empty), unit counts stay within 0 and the product's packageSize, reward
  /// time within 0 and kMaxRewardTime. Repairs are logged with `source`; true when none was needed.
  bool Sanitize(const std::string& source);

  template <class V>
  void VisitFields(V& v) {
    v("boxType", boxType);
    v("BoxName", BoxName);
    v("position", position);
    v("rotation", rotation);
    v("itemName", itemName);
    v("itemNumber", itemNumber);
    v("isOpen", isOpen);
    v("itemType", itemType);
    v("isReward", isReward);
    v("rewardTime", rewardTime);
    v("isNewBox", isNewBox);
  }
};

struct ListCardBoardData {
  /// More boxes than a store can hold: a saved list is cut to this many.
  static constexpr size_t kMaxBoxes = 500;
  std::vector<CardBoxData> listData;

  /// The saved boxes, each sanitized, without those standing outside the world and at most
  /// kMaxBoxes; empty when none are saved or the entry cannot be read.
  static ListCardBoardData Load();
  /// Writes the boxes under "SaveCardBoard", every boxType as 0.
  static void Save(const std::vector<CardBoxData>& boxes);

  template <class V>
  void VisitFields(V& v) {
    v("listData", listData);
  }
};

}  // namespace Game::Scripts
