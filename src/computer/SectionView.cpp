/*
 * Creates one purchasable row per catalogue section and passes each completed purchase to
 * ManagementView.
 */
#include "src/computer/SectionView.h"

#include "src/computer/ManagementView.h"
#include "src/computer/SectionItem.h"
#include "src/core/ItemDataList.h"

namespace Game::Scripts::UIComputer {

void SectionView::InstantiateAndInitializeItems() {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return;
  engine::Ref<ManagementView> view = managementView;
  // Catalogue order on screen matches the order in which SectionItem lets the sections be bought.
  for (const SectionSOData* section : catalogue->listSection) {
    if (!section) continue;
    SectionItem* row =
        SectionItem::Create(*this, rowTemplate, itemParent.get(), section, [view](const SectionSOData* s) {
          // Resolved at purchase time through a captured copy, so the callback does not depend on
          // this view.
          if (ManagementView* m = view.get()) m->SectionItemBuySuccess(s);
        });
    if (row) listItems.emplace_back(row);
  }
}

void SectionView::ReInitializeItems() {
  for (const auto& r : listItems)
    if (SectionItem* row = r.get()) row->ReInit();
}

}  // namespace Game::Scripts::UIComputer
