#pragma once
// The service row that clears every empty box and piece of litter, for half an energy point
// each, rounded up.
#include "src/computer/ServiceItem.h"

namespace engine {
class Label;
}

namespace Game::Scripts::UIComputer {

class ClearEmptyBoxItem : public ServiceItem {
 public:
  engine::Ref<engine::Label> priceTxt;

  /// Empty boxes in the world plus litter in the store.
  static int ClutterCount();

  /// The base refresh; the price of the clutter there is now, no buy button when there is none.
  void ReInit() override;
  /// Takes the energy and clears the store; nothing without enough energy.
  void Buy() override;

  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    VisitServiceFields(v);
    v("priceTxt", priceTxt);
  }

 private:
  int shownCount_ = -1;
};

}  // namespace Game::Scripts::UIComputer
