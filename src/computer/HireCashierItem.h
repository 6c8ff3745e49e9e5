#pragma once
// The service row that hires cashiers: bought once for energy, after which job candidates come
// to the store.
#include "src/computer/ServiceItem.h"

namespace Game::Scripts::UIComputer {

class HireCashierItem : public ServiceItem {
 public:
  /// The base refresh; the buy button shows only until the service is bought.
  void ReInit() override;
  /// Takes the energy and opens the hiring; nothing without enough energy.
  void Buy() override;

  template <class V>
  void VisitFields(V& v) {
    VisitServiceFields(v);
  }
};

}  // namespace Game::Scripts::UIComputer
