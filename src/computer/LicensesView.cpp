/*
 * Builds the licence rows from the catalogue and links each purchase back to ManagementView;
 * FindFirstItem relies on the ownership flag each row keeps.
 */
#include "src/computer/LicensesView.h"

#include "src/computer/LicenseItem.h"
#include "src/computer/ManagementView.h"
#include "src/core/ItemDataList.h"

namespace Game::Scripts::UIComputer {

void LicensesView::InstantiateAndInitializeItems() {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return;
  engine::Ref<ManagementView> view = managementView;
  for (const LicenseSOData* license : catalogue->listLicense) {
    if (!license) continue;
    // The callback captures its own copy of the reference and resolves it when called, so a
    // missing ManagementView merely skips the completion step.
    LicenseItem* row =
        LicenseItem::Create(*this, rowTemplate, itemParent.get(), license, [view](const LicenseSOData* l) {
          if (ManagementView* m = view.get()) m->LicenseItemBuySuccess(l);
        });
    if (row) listItems.emplace_back(row);
  }
}

void LicensesView::ReInitializeItems() {
  for (const auto& r : listItems)
    if (LicenseItem* row = r.get()) row->ReInit();
}

engine::SceneNode* LicensesView::FindFirstItem() const {
  // Rows that no longer resolve are passed over; null means no unowned row is left.
  for (const auto& r : listItems)
    if (const LicenseItem* row = r.get(); row && !row->owned) return row->btnBuy.get();
  return nullptr;
}

}  // namespace Game::Scripts::UIComputer
