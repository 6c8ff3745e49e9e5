#pragma once
// A banknote or coin laid out as change at the checkout.
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class MoneyObject : public engine::Component {
 public:
  /// Face value in dollars.
  float value = 0;

  template <class V>
  void VisitFields(V& v) {
    v("value", value);
  }
};

}  // namespace Game::Scripts::GamePlay
