#pragma once
// One offer of the shop tab: a pack of cash or energy, or the removal of ads, sold through the
// store at the store's price, or free cash or energy for a rewarded video (the amount is the
// argument of its button). The remove-ads offer hides itself once ads are removed.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts::UIComputer {

class ShopIAPItem : public engine::Component {
 public:
  /// `Free` offers (a reward for an ad) have no product.
  enum class ShopItemType : int { Free = 0, IAP = 1, RemoveAds = 2 };
  /// Purchase position of the shop's offers.
  static constexpr const char* kPosition = "shop";

  ShopItemType type = ShopItemType::IAP;
  engine::Ref<engine::Label> priceTxt;
  /// The catalogue product sold (its store id).
  std::string productId;

  void OnEnable() override;
  void Start() override;
  void BuyProduct();
  /// A rewarded video, then `value` energy once it has been watched to the end.
  void RewardEnergy(int value);
  /// A rewarded video, then `value` dollars once it has been watched to the end.
  void RewardMoney(int value);

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("type", type);
    v("priceTxt", priceTxt);
    v("productId", productId);
  }
};

}  // namespace Game::Scripts::UIComputer
