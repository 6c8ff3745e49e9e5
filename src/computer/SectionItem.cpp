/*
 * Sells one store section per row and enforces buying them in catalogue order. Create fills a row
 * through Init, and ReInit later updates only what ownership and store level can change. A click
 * runs through the ownership, order and payment checks before the callback completes the purchase.
 */
#include "src/computer/SectionItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "src/computer/ManagementView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/HudNotices.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/RowTemplate.h"
#include "src/core/SectionSOData.h"

namespace Game::Scripts::UIComputer {

SectionItem* SectionItem::Create(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                                 const SectionSOData* section, Callback callback) {
  SectionItem* row = InstantiateRow<SectionItem>(owner, rowTemplate, parent, "SectionItem");
  if (!row) return nullptr;
  if (section) row->node().SetName(section->name);
  row->Init(section, std::move(callback));
  return row;
}

bool SectionItem::Owns(const SectionSOData* section) {
  const auto& owned = PlayerDataPref::userData().storeSection;
  return std::find(owned.begin(), owned.end(), section) != owned.end();
}

// Null for the first section, and also for one not in the catalogue; either way the order check
// has nothing to hold the purchase back.
const SectionSOData* SectionItem::Previous(const SectionSOData* section) {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return nullptr;
  const auto& list = catalogue->listSection;
  auto it = std::find(list.begin(), list.end(), section);
  return it == list.end() || it == list.begin() ? nullptr : *(it - 1);
}

void SectionItem::Init(const SectionSOData* aData, Callback callback) {
  data = aData;
  if (!data) return;
  // Number, price and required level come from the section's data, so they are written once here
  // and not in ReInit.
  ManagementView::ShowRowTexts(txtName.get(), txtPrice.get(), txtRequired.get(), data->index, data->price,
                               data->requiredLevel);
  ReInit();
  buyCompleteCallback = std::move(callback);
}

void SectionItem::ReInit() {
  if (!data) return;
  ManagementView::CoverBelowLevel(txtRequired.get(), data->requiredLevel);
  if (auto* b = btnBuy.get()) b->SetActive(!Owns(data));
}

void SectionItem::BtnBuyOnclick() {
  // Stops a second click from charging again for an owned section.
  if (!data || Owns(data)) return;
  // The store opens its bays by how many sections are owned, so a section bought before the one
  // ahead of it would open the wrong bay.
  if (const SectionSOData* before = Previous(data);
      before && !Owns(before) && PlayerDataPref::userData().storeLevel >= data->requiredLevel) {
    if (auto* hud = HudNotices::Current()) hud->ShowMessage(kPreviousFirst, HudNotices::Tone::Bad);
    return;
  }
  if (!ManagementView::Pay(data->price, data->requiredLevel, "buy_section",
                           ManagementView::LogLine("EXPAND", data->index, data->price)))
    return;
  // The completion handler refreshes the product list, not this row, so the row hides its own
  // button.
  if (auto* b = btnBuy.get()) b->SetActive(false);
  if (buyCompleteCallback) buyCompleteCallback(data);
}

void SectionItem::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("BtnBuyOnclick", &SectionItem::BtnBuyOnclick);
}

}  // namespace Game::Scripts::UIComputer
