#pragma once
// One receipt line: a product, its unit count, its unit price and the line total.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {

class UIItemCheckOut : public engine::Component {
 public:
  engine::Ref<engine::Label> textName;
  engine::Ref<engine::Label> textUnit;
  engine::Ref<engine::Label> textPrice;
  engine::Ref<engine::Label> textTotal;
  const ProductSOData* itemData = nullptr;
  int unit = 0;
  float price = 0;
  float total = 0;

  /// One unit of `product` at its package price.
  void Init(const ProductSOData* product);
  /// `n` more units.
  void Add(int n);

  template <class V>
  void VisitFields(V& v) {
    v("textName", textName);
    v("textUnit", textUnit);
    v("textPrice", textPrice);
    v("textTotal", textTotal);
  }

 private:
  void Show();
};

}  // namespace Game::Scripts::GamePlay
