#pragma once
// The licence list of the management tab: one row per licence of the catalogue, in catalogue
// order, built on the first showing and refreshed on the later ones.
#include <string>
#include <vector>

#include "src/computer/TabViewBase.h"

namespace Game::Scripts::UIComputer {

class LicenseItem;
class ManagementView;

class LicensesView : public TabViewBase {
 public:
  engine::Ref<ManagementView> managementView;
  engine::Ref<engine::SceneNode> itemParent;
  std::string rowTemplate = "LicenseRow";
  std::vector<engine::Ref<LicenseItem>> listItems;

  void InstantiateAndInitializeItems() override;
  void ReInitializeItems() override;
  /// The buy button of the first row not owned at its last refresh, or null.
  engine::SceneNode* FindFirstItem() const;

  template <class V>
  void VisitFields(V& v) {
    VisitTabFields(v);
    v("managementView", managementView);
    v("itemParent", itemParent);
    v("rowTemplate", rowTemplate);
  }
};

}  // namespace Game::Scripts::UIComputer
