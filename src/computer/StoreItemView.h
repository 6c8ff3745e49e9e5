#pragma once
// One row of the computer's product or furniture list: the item, its package count and the
// button that puts that many packages into the cart.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::UIComputer {

class StoreView;

class StoreItemView : public engine::Component {
 public:
  engine::Ref<engine::Label> textProductName;
  engine::Ref<engine::Label> textSubName;
  engine::Ref<engine::Label> textCapacity;
  engine::Ref<engine::Label> textUnitPrice;
  engine::Ref<engine::Label> textUnitCount;
  engine::Ref<engine::Label> textTotalPrice;
  engine::Ref<engine::Label> licenseTxt;
  engine::Ref<engine::Image> productIcon;
  engine::Ref<engine::Image> displayIcon;
  /// Sprites of the display kind: shelf products, and everything kept elsewhere.
  std::string iconShelf;
  std::string iconFridge;
  engine::Ref<engine::Button> btnBuy;
  const ProductSOData* itemData = nullptr;
  engine::Ref<StoreView> controller;
  /// Packages chosen; at least 1, kept between showings.
  int unitCount = 1;
  float totalPrice = 0;

  /// A row of `rowTemplate` for `item` under `parent`, initialised and shown; null (logged) when
  /// the template has no row.
  static StoreItemView* Create(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                               StoreView* storeView, const ProductSOData* item);

  void Init(StoreView* storeView, const ProductSOData* aItemData);
  void ReInit();
  /// +1 or -1 from the row's buttons.
  void OnUnitChange(int change);
  void OnAddToCardClick();

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("textProductName", textProductName);
    v("textSubName", textSubName);
    v("textCapacity", textCapacity);
    v("textUnitPrice", textUnitPrice);
    v("textUnitCount", textUnitCount);
    v("textTotalPrice", textTotalPrice);
    v("licenseTxt", licenseTxt);
    v("productIcon", productIcon);
    v("displayIcon", displayIcon);
    v("iconShelf", iconShelf);
    v("iconFridge", iconFridge);
    v("btnBuy", btnBuy);
  }

 private:
  void CalTotal();
};

}  // namespace Game::Scripts::UIComputer
