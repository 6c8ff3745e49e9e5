/*
 * Fills a titled block with pooled reward rows. Both Init overloads set the title argument and
 * fetch rows through RowAt, which grows the list on demand. Rows are switched off rather than
 * destroyed, so a later Init reuses them.
 */
#include "src/hud/UnlockItem.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/ProductSOData.h"
#include "src/core/RowTemplate.h"
#include "src/hud/RewardItem.h"

namespace Game::Scripts::MainUI {

RewardItem* UnlockItem::RowAt(size_t index) {
  // Rows whose node went away are dropped rather than reused.
  std::erase_if(items, [](const engine::Ref<RewardItem>& r) { return !r; });
  // Fills the list up to the index; a failed instantiation ends the loop with null instead of
  // retrying forever.
  while (items.size() <= index) {
    engine::SceneNode* parent = itemParent ? itemParent.get() : &node();
    RewardItem* row = InstantiateRow<RewardItem>(*this, rowTemplate, parent, "RewardItem");
    if (!row) return nullptr;
    row->node().SetName("Row" + std::to_string(items.size()));
    items.emplace_back(row);
  }
  return items[index].get();
}

void UnlockItem::HideAll() {
  for (const auto& r : items)
    if (RewardItem* row = r.get()) row->node().SetActive(false);
}

// Counts a row's own active flag, so rows under an inactive parent still count.
int UnlockItem::ShownRows() const {
  int n = 0;
  for (const auto& r : items)
    if (const RewardItem* row = r.get(); row && row->node().activeSelf()) ++n;
  return n;
}

void UnlockItem::Init(const std::vector<const ProductSOData*>& soDatas, int iName) {
  HideAll();
  if (auto* t = txtName.get()) t->OnChangeArguments(std::to_string(iName));
  size_t shown = 0;
  for (const ProductSOData* product : soDatas) {
    // Null products leave no gap, as the row index advances separately: with {A, null, B}, B lands
    // in row 1.
    if (!product) continue;
    RewardItem* row = RowAt(shown);
    if (!row) return;
    row->Init(product->itemIcon, product->ShownName(engine()));
    row->node().SetActive(true);
    ++shown;
  }
}

void UnlockItem::Init(const std::string& iName) {
  if (auto* t = txtName.get()) t->OnChangeArguments(iName);
  RewardItem* row = RowAt(0);
  if (!row) return;
  row->Init(expandIcon, kExpandText);
  row->node().SetActive(true);
}

}  // namespace Game::Scripts::MainUI
