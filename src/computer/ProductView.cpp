/*
 * Lists the products of the owned licences and reports scrolling to the tutorial. The first build
 * walks all owned licences, while a later purchase goes through SpawnUnlockLicense; both create
 * their rows in Spawn.
 */
#include "src/computer/ProductView.h"

#include "engine/ui/ScrollRect.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

void ProductView::Awake() {
  if (auto* scroll = scrollRect.get()) {
    // The listener holds a reference rather than a bare pointer, and checks it on each scroll.
    engine::Ref<ProductView> self(this);
    scroll->onValueChanged.AddListener(
        [self](engine::Vec2 position) {
          if (auto* view = self.get()) view->ScrollChange(position);
        },
        this);
  }
}

void ProductView::Spawn(const LicenseSOData& license) {
  for (const ProductSOData* product : license.items) {
    if (!product) continue;
    if (StoreItemView* row = StoreItemView::Create(*this, rowTemplate, itemParent.get(), storeView.get(), product))
      listItems.emplace_back(row);
  }
}

void ProductView::InstantiateAndInitializeItems() {
  for (const LicenseSOData* license : PlayerDataPref::userData().storeLicense)
    if (license) Spawn(*license);
}

void ProductView::ReInitializeItems() {
  for (const auto& r : listItems)
    if (StoreItemView* row = r.get()) {
      row->ReInit();
      row->node().SetActive(true);
    }
  // Returns to the top, where 1 is the top and 0 the bottom, so this position does not count as
  // scrolled down.
  if (auto* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(1);
}

void ProductView::SpawnUnlockLicense(const LicenseSOData* unlockSO) {
  // Before the first build the licence is already in the player's data, so spawning here as well
  // would list its products twice.
  if (!isInit || !unlockSO) return;
  Spawn(*unlockSO);
}

void ProductView::ScrollChange(engine::Vec2 position) {
  if (position.y > kScrolledDown) return;
  if (auto* tutorial = TutorialManager::instance()) tutorial->ScrollItem();
}

}  // namespace Game::Scripts::UIComputer
