#pragma once
// The store tab of the computer: the product and furniture lists and the cart. Hiding it
// empties the cart.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::UIComputer {

class Cart;
class ComputerToggle;
class FurnitureView;
class ProductView;

class StoreView : public engine::Component {
 public:
  engine::Ref<ProductView> productView;
  engine::Ref<FurnitureView> furnitureView;
  engine::Ref<Cart> cart;
  /// The furniture tab (the tutorial points at it).
  engine::Ref<ComputerToggle> furnitureTab;

  void AddProductToCard(const ProductSOData* aItem, int unitCount);
  void OnClearClick();
  /// Empties the cart.
  void Clear();
  void OnBuyClick();

  void OnDisable() override;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("productView", productView);
    v("furnitureView", furnitureView);
    v("cart", cart);
    v("furnitureTab", furnitureTab);
  }
};

}  // namespace Game::Scripts::UIComputer
