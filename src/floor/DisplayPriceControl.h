#pragma once
// A display slot's price label: the product's icon, its shelf price and the number of units.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts::GamePlay {

class DisplayPack;
class HighlightControl;

class DisplayPriceControl : public engine::Component {
 public:
  engine::Ref<engine::Image> productIcon;
  engine::Ref<engine::Label> priceText;
  engine::Ref<engine::Label> quantityText;
  /// The price shown.
  float tagPrice = 0;
  engine::Ref<HighlightControl> hl;
  engine::Ref<DisplayPack> main;

  void Init(const std::string& icon, float price);
  /// Shows `price` in the currency format "C2".
  void SetTagPrice(float price);
  void SetQuantity(int count);

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("productIcon", productIcon);
    v("priceText", priceText);
    v("quantityText", quantityText);
    v("hl", hl);
    v("main", main);
  }

 private:
  int listener_ = 0;
};

}  // namespace Game::Scripts::GamePlay
