#pragma once
// One unlock block of the level-up panel: a localised title with one argument and a list of
// rows, created on demand and kept for the next level-up.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::MainUI {

class RewardItem;
class TextLocalizedChange;

class UnlockItem : public engine::Component {
 public:
  /// The text of the expansion row.
  static constexpr const char* kExpandText = "Expand";

  std::vector<engine::Ref<RewardItem>> items;
  std::string rowTemplate = "RewardRow";
  engine::Ref<engine::SceneNode> itemParent;
  /// One argument: the licence index, or the section index + 1.
  engine::Ref<TextLocalizedChange> txtName;
  /// Sprite of the expansion row.
  std::string expandIcon;

  /// One row per product, in order, reusing the rows already made; rows beyond them hide.
  void Init(const std::vector<const ProductSOData*>& soDatas, int iName);
  /// The expansion row alone, titled with `iName`.
  void Init(const std::string& iName);
  void HideAll();
  /// Rows shown now.
  int ShownRows() const;

  template <class V>
  void VisitFields(V& v) {
    v("rowTemplate", rowTemplate);
    v("itemParent", itemParent);
    v("txtName", txtName);
    v("expandIcon", expandIcon);
  }

 private:
  /// The row at `index`, made when missing; null (logged) when the template has no row.
  RewardItem* RowAt(size_t index);
};

}  // namespace Game::Scripts::MainUI
