#pragma once
// One in-app product of the catalogue: its store id, how the store sells it and what it gives.
// Read from resources/iap/<Id>.json; the file's name is the id.
#include <string>
#include <vector>

#include "sdk/billing/BillingTypes.h"

namespace Tern_Library::IAP {

enum class EReward : int { REMOVE_AD = 0, CURRENCY = 1, CUSTOM = 2 };

/// What a product gives; the game reads `atlas` ("Energy", "Cash") and the amount.
struct PurchaseReward {
  EReward Reward = EReward::CURRENCY;
  std::string atlas;
  int PackRewardValue = 0;

  template <class V>
  void VisitFields(V& v) {
    v("Reward", Reward);
    v("atlas", atlas);
    v("PackRewardValue", PackRewardValue);
  }
};

struct IAPProductStats {
  /// The asset's name and the store product id.
  std::string Id;
  sdk::ProductType ProductType = sdk::ProductType::Consumable;
  std::vector<PurchaseReward> Rewards;

  /// The part of `Id` after its last '.', or the whole id; what analytics names the product by.
  std::string TrackingId() const {
    const auto dot = Id.rfind('.');
    return dot == std::string::npos ? Id : Id.substr(dot + 1);
  }

  template <class V>
  void VisitFields(V& v) {
    v("ProductType", ProductType);
    v("Rewards", Rewards);
  }
};

}  // namespace Tern_Library::IAP
