/*
 * Builds one store row for each furniture piece in the catalogue and later refreshes those same
 * rows instead of making new ones.
 */
#include "src/computer/FurnitureView.h"

#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/core/ItemDataList.h"

namespace Game::Scripts::UIComputer {

void FurnitureView::InstantiateAndInitializeItems() {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return;
  for (const ProductSOData* piece : catalogue->listFurniture) {
    if (!piece) continue;
    // A row that can't be created is left out, and the rest of the list is still built.
    if (StoreItemView* row = StoreItemView::Create(*this, rowTemplate, itemParent.get(), storeView.get(), piece))
      listItems.emplace_back(row);
  }
}

void FurnitureView::ReInitializeItems() {
  // References to rows that no longer exist are skipped.
  for (const auto& r : listItems)
    if (StoreItemView* row = r.get()) {
      row->ReInit();
      row->node().SetActive(true);
    }
}

}  // namespace Game::Scripts::UIComputer
