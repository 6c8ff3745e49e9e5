#pragma once
// The computer's cart: order lines of packages with their prices and total, paid and handed to
// the delivery by "buy".
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CardItem.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace Game::Scripts::UIComputer {

class CartItem;

class Cart : public engine::Component {
 public:
  /// A line holding this many packages takes no more from the lists, nor from its plus button.
  static constexpr int kMaxPackages = 10;

  std::string rowTemplate = "CartRow";
  engine::Ref<engine::SceneNode> cartParent;
  /// Rows, reused by line index.
  std::vector<engine::Ref<CartItem>> items;
  /// The lines, in the order first added; never two of the same item.
  std::vector<CardItem> datas;
  engine::Ref<engine::Label> txtTotal;
  float totalPrice = 0;
  /// The buy button (the tutorial points at it).
  engine::Ref<engine::Button> btnBuy;

  /// Adds `count` packages to the item's line, or a new line. A line of exactly kMaxPackages, a
  /// missing item and a count below 1 are ignored.
  void AddItem(const ProductSOData* itemData, int count);
  /// Redraws every line and the total.
  void ShowItem();
  void LoadTotalPrice();
  /// Takes line `index` out and redraws.
  void RemoveItem(int index);
  void ClearOnclick();
  void BuyOnClick();
  /// What one line costs: packages x the package price.
  static float LinePrice(const CardItem& line);

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("rowTemplate", rowTemplate);
    v("cartParent", cartParent);
    v("txtTotal", txtTotal);
    v("btnBuy", btnBuy);
  }
};

}  // namespace Game::Scripts::UIComputer
