#pragma once
// The product list of the store tab: the products of every licence the player owns, in licence
// order; a licence bought later appends its products.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/computer/TabViewBase.h"

namespace Game::Scripts {
class LicenseSOData;
}

namespace Game::Scripts::UIComputer {

class StoreItemView;
class StoreView;

class ProductView : public TabViewBase {
 public:
  /// Scrolled this close to the bottom (0), the tutorial's scroll step is done.
  static constexpr float kScrolledDown = 0.1f;

  engine::Ref<StoreView> storeView;
  engine::Ref<engine::SceneNode> itemParent;
  std::string rowTemplate = "StoreItemRow";
  std::vector<engine::Ref<StoreItemView>> listItems;

  void InstantiateAndInitializeItems() override;
  void ReInitializeItems() override;
  /// Appends the rows of a licence just bought; before the first build the build lists them.
  void SpawnUnlockLicense(const LicenseSOData* unlockSO);
  void ScrollChange(engine::Vec2 position);

  void Awake() override;

  template <class V>
  void VisitFields(V& v) {
    VisitTabFields(v);
    v("storeView", storeView);
    v("itemParent", itemParent);
    v("rowTemplate", rowTemplate);
  }

 private:
  void Spawn(const LicenseSOData& license);
};

}  // namespace Game::Scripts::UIComputer
