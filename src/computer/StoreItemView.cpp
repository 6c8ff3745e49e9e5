/*
 * Fills one row of the store list from a product and turns the chosen package count into a price
 * and a cart entry. Create makes the row and hands it to Init, which stores the view and the item,
 * then lets ReInit write the texts and icons. The count buttons change unitCount and rewrite only
 * the count and the total. The cart button passes item and count to the StoreView, which owns the
 * way into the cart.
 */
#include "src/computer/StoreItemView.h"

#include <algorithm>
#include <limits>

#include "engine/locale/Localization.h"
#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/computer/StoreView.h"
#include "src/core/CommonHelper.h"
#include "src/core/LicenseSOData.h"
#include "src/core/ProductSOData.h"
#include "src/core/RowTemplate.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

namespace {
void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (auto* l = label.get()) l->text = std::move(text);
}
}  // namespace

StoreItemView* StoreItemView::Create(engine::Component& owner, const std::string& rowTemplate,
                                     engine::SceneNode* parent, StoreView* storeView, const ProductSOData* item) {
  StoreItemView* row = InstantiateRow<StoreItemView>(owner, rowTemplate, parent, "StoreItemView");
  // Without a row there is nothing to name or fill, so callers must be ready for null.
  if (!row) return nullptr;
  // Rows are named after their item so each can be found by path.
  if (item) row->node().SetName(item->name);
  row->Init(storeView, item);
  return row;
}

void StoreItemView::Init(StoreView* storeView, const ProductSOData* aItemData) {
  controller = storeView;
  itemData = aItemData;
  // Filled before it is activated, so the row does not appear with the template's texts. unitCount
  // is left alone here.
  ReInit();
  node().SetActive(true);
}

// Price per unit times packages times units per package: at a price of 2.5, 3 packages of 10 units
// cost 75. Without an item the total is 0.
void StoreItemView::CalTotal() {
  totalPrice =
      itemData ? itemData->GetPrice() * static_cast<float>(unitCount) * static_cast<float>(itemData->packageSize) : 0;
}

void StoreItemView::ReInit() {
  const ProductSOData* item = itemData;
  // With no item the labels, icons and total keep what they had.
  if (!item) return;
  SetText(textProductName, item->ShownName(engine()));
  SetText(textSubName, item->ShownBrand(engine()));
  SetText(textCapacity, std::to_string(item->packageSize));
  SetText(textUnitPrice, CommonHelper::ConvertMoney(item->GetPrice()));
  SetText(textUnitCount, std::to_string(unitCount));
  // The licence as the licence list names it; its asset name is not for players.
  const LicenseSOData* license = item->licenseOfItem;
  // An item without a licence writes an empty text, which clears whatever the label held before.
  SetText(licenseTxt, license ? engine().RequireService<engine::Localization>().Format("_licenseName", license->index)
                              : std::string());
  // The total must be worked out before the next line shows it, since the item's price may differ
  // from the last refresh.
  CalTotal();
  SetText(textTotalPrice, CommonHelper::ConvertMoney(totalPrice));
  if (auto* icon = productIcon.get()) icon->sprite = item->itemIcon;
  // Only Shelf gets the shelf sprite; every other display position falls to the fridge sprite.
  if (auto* icon = displayIcon.get()) icon->sprite = item->display == DISPLAY_POSITION::Shelf ? iconShelf : iconFridge;
}

void StoreItemView::OnUnitChange(int change) {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  // No upper bound, but the count must not wrap around.
  const long long next = static_cast<long long>(unitCount) + change;
  // The sum is made in 64 bits and then clamped: at count 1 a change of -1 gives 0 and is raised
  // to 1, and at the largest int a change of +1 stays there.
  unitCount = static_cast<int>(std::clamp<long long>(next, 1, std::numeric_limits<int>::max()));
  CalTotal();
  SetText(textUnitCount, std::to_string(unitCount));
  SetText(textTotalPrice, engine::NumberFormat::Currency(totalPrice));
}

void StoreItemView::OnAddToCardClick() {
  // unitCount is not reset, so a second press adds the same number of packages again.
  if (auto* store = controller.get()) store->AddProductToCard(itemData, unitCount);
  if (auto* tutorial = TutorialManager::instance()) tutorial->AddToCart();
}

void StoreItemView::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnUnitChange", &StoreItemView::OnUnitChange);
  r.RegisterMethod("OnAddToCardClick", &StoreItemView::OnAddToCardClick);
}

}  // namespace Game::Scripts::UIComputer
