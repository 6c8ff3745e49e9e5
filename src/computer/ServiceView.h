#pragma once
// The service list of the management tab: the rows placed with the tab, refreshed on every
// showing.
#include <vector>

#include "src/computer/TabViewBase.h"

namespace Game::Scripts::UIComputer {

class ServiceItem;

class ServiceView : public TabViewBase {
 public:
  std::vector<engine::Ref<ServiceItem>> items;

  /// The rows exist already: the first showing refreshes them like every later one.
  void InstantiateAndInitializeItems() override;
  void ReInitializeItems() override;

  template <class V>
  void VisitFields(V& v) {
    VisitTabFields(v);
    v("items", items);
  }
};

}  // namespace Game::Scripts::UIComputer
