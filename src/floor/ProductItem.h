#pragma once
// One unit of a product: on a shelf, in a box, in a customer's hands or on the counter.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {

class HighlightControl;

class ProductItem : public engine::Component {
 public:
  const ProductSOData* itemData = nullptr;
  /// The label price when a customer took the unit.
  float price = 0;
  engine::Ref<engine::Collider> col;
  engine::Ref<HighlightControl> highlightControl;

  /// Collider off (units are picked by their slot or box, not by themselves) and the product.
  void Init(const ProductSOData* data);
  void SetPrice(float aPrice) { price = aPrice; }

  void Awake() override;
};

}  // namespace Game::Scripts::GamePlay
