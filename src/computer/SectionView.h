#pragma once
// The expansion list of the management tab: one row per section of the catalogue, in catalogue
// order, built on the first showing and refreshed on the later ones.
#include <string>
#include <vector>

#include "src/computer/TabViewBase.h"

namespace Game::Scripts::UIComputer {

class ManagementView;
class SectionItem;

class SectionView : public TabViewBase {
 public:
  engine::Ref<ManagementView> managementView;
  engine::Ref<engine::SceneNode> itemParent;
  std::string rowTemplate = "SectionRow";
  std::vector<engine::Ref<SectionItem>> listItems;

  void InstantiateAndInitializeItems() override;
  void ReInitializeItems() override;

  template <class V>
  void VisitFields(V& v) {
    VisitTabFields(v);
    v("managementView", managementView);
    v("itemParent", itemParent);
    v("rowTemplate", rowTemplate);
  }
};

}  // namespace Game::Scripts::UIComputer
