#pragma once
// One visible row of the cart: a line's item, package count and price, with plus and minus.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {
struct CardItem;
}

namespace Game::Scripts::UIComputer {

class Cart;

class CartItem : public engine::Component {
 public:
  engine::Ref<engine::Label> txtName;
  engine::Ref<engine::Label> txtUnit;
  engine::Ref<engine::Label> txtPrice;
  float currentPrice = 0;
  /// The line of the cart this row shows.
  int data = -1;
  bool inCart = false;
  engine::Ref<Cart> cart;

  void SetUp(Cart* aCart, int line);
  void CalPrice();
  /// +1 or -1: a line never goes above the cart's maximum; at 0 it leaves the cart.
  void BtnOnclick(int value);

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("txtName", txtName);
    v("txtUnit", txtUnit);
    v("txtPrice", txtPrice);
  }

 private:
  CardItem* Line() const;
};

}  // namespace Game::Scripts::UIComputer
