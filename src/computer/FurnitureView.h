#pragma once
// The furniture list of the store tab: every furniture piece of the catalogue.
#include <string>
#include <vector>

#include "src/computer/TabViewBase.h"

namespace Game::Scripts::UIComputer {

class StoreItemView;
class StoreView;

class FurnitureView : public TabViewBase {
 public:
  engine::Ref<StoreView> storeView;
  engine::Ref<engine::SceneNode> itemParent;
  std::string rowTemplate = "StoreItemRow";
  std::vector<engine::Ref<StoreItemView>> listItems;

  void InstantiateAndInitializeItems() override;
  /// Refreshes the rows; the scroll position stays.
  void ReInitializeItems() override;

  template <class V>
  void VisitFields(V& v) {
    VisitTabFields(v);
    v("storeView", storeView);
    v("itemParent", itemParent);
    v("rowTemplate", rowTemplate);
  }
};

}  // namespace Game::Scripts::UIComputer
