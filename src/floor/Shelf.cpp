/*
 * Moves a shelf between its saved record, standing in the store and being carried. Init fills the
 * slots through Load, registers the shelf and its shopping spots with the store and ties it to one
 * shared record, which Save rewrites in place. PickUp starts the carrying, during which LateUpdate
 * holds height and rotation; Place or CancelPickup ends it through BackToStore. Init must run once
 * per shelf, since each call registers it again.
 */
#include "src/floor/Shelf.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/core/EconomyAudit.h"
#include "src/core/GameDataManager.h"
#include "src/core/ItemDataList.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PlacingMode.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"

namespace Game::Scripts::GamePlay {

void Shelf::Load(const ShelfData& data) {
  const ItemDataList* catalogue = ItemDataList::Instance();
  auto* pool = PoolingController::Instance();
  for (size_t i = 0; i < packs.size() && i < data.itemName.size(); ++i) {
    DisplayPack* pack = packs[i].get();
    if (!pack || data.itemName[i].empty()) continue;
    const ProductSOData* product = catalogue ? catalogue->GetItemDataByName(data.itemName[i]) : nullptr;
    if (!product) {
      engine::LogError("shelf {} slot {}: no product \"{}\"; left empty", data.id, i, data.itemName[i]);
      continue;
    }
    // Slot i is read from arrays that may differ in length: with no itemNumber entry the count is
    // 0, and with no tagPrice entry the label is left alone.
    const int count = i < data.itemNumber.size() ? data.itemNumber[i] : 0;
    engine::SceneNode* parent = pack->productParent ? pack->productParent.get() : &pack->node();
    for (int n = 0; n < count && pool; ++n) {
      ProductItem* unit = pool->SpawnProduct(parent, product);
      if (!unit) break;
      if (!pack->AddProductItem(unit, false, {})) {
        // A slot of another kind or already full: the rest of the saved count cannot stand here.
        pool->RemoveProduct(unit);
        break;
      }
      EconomyAudit::Current().UnitsRestored(1);
    }
    // Comes after the units, because the price is set only on a slot that already has a product.
    if (pack->HaveProduct() && i < data.tagPrice.size()) pack->SetTagPrice(data.tagPrice[i]);
  }
  node().SetPositionAndRotation(data.position, engine::QuatFromEuler(data.eulerAngles));
}

void Shelf::Init(const std::shared_ptr<ShelfData>& data) {
  if (data) Load(*data);
  if (MyStore* store = MyStore::Current()) {
    store->listShelf.emplace_back(this);
    for (const auto& spot : shopInteractionPoints)
      if (spot) store->shopPoints.push_back(spot);
  }
  // Taken after Load, which moves the node to its saved position.
  lastPosition = node().position();
  lastRotation = node().eulerAngles();
  std::shared_ptr<ShelfData> record = data;
  if (!record) {
    record = std::make_shared<ShelfData>();
    record->id = id;
    record->place = place;
    if (GameDataManager* saved = GameDataManager::Current()) saved->ShelfDatas.list.push_back(record);
  }
  currentData = record;
}

void Shelf::Save() {
  if (!currentData) currentData = std::make_shared<ShelfData>();
  if (GameDataManager* data = GameDataManager::Current()) {
    auto& list = data->ShelfDatas.list;
    // Compared by pointer, so the record that Init shared with the list is found again and not
    // added twice.
    if (std::find(list.begin(), list.end(), currentData) == list.end()) list.push_back(currentData);
  }
  ShelfData& d = *currentData;
  d.id = id;
  // Wiped and resized first, so that the three arrays stay as long as packs. With three slots and
  // 4 units in the middle one, itemNumber becomes 0, 4, 0, and the empty names make Load skip the
  // outer slots.
  d.itemName.assign(packs.size(), "");
  d.itemNumber.assign(packs.size(), 0);
  d.tagPrice.assign(packs.size(), 0);
  for (size_t i = 0; i < packs.size(); ++i) {
    DisplayPack* pack = packs[i].get();
    if (!pack || !pack->HaveProduct() || !pack->itemData) continue;
    d.itemName[i] = pack->itemData->name;
    d.itemNumber[i] = static_cast<int>(pack->listItems.size());
    d.tagPrice[i] = pack->displayPrice ? pack->displayPrice->tagPrice : pack->itemData->GetTagPrice();
  }
  d.position = node().position();
  d.eulerAngles = node().eulerAngles();
  d.place = place;
}

// Refs that no longer lead to a unit test as false and are left out.
int Shelf::UnitCount() const {
  int total = 0;
  for (const auto& p : packs)
    if (p)
      total += static_cast<int>(
          std::count_if(p->listItems.begin(), p->listItems.end(), [](const auto& r) { return bool(r); }));
  return total;
}

void Shelf::PickUp() {
  lastPosition = node().position();
  lastRotation = node().eulerAngles();
  isPickup = true;
  if (auto* h = highlightControl.get()) h->SetHighLight(true);
  if (auto* v = displayView.get()) v->SetActive(false);
  if (auto* p = placingMode.get()) p->node().SetActive(true);
}

// Only the wanted angle changes here; LateUpdate applies it while the shelf is carried. Angles add
// up without wrapping: 270 plus 180 is 450.
void Shelf::Rotate(float rotate) {
  lastRotation += engine::Vec3(0, rotate, 0);
}

void Shelf::SetPickUp(bool canPickup) {
  if (auto* h = highlightControl.get())
    h->SetColor(canPickup ? engine::Colour(0, 1, 0, 1) : engine::Colour(1, 0, 0, 1));
}

void Shelf::BackToStore() {
  isPickup = false;
  if (MyStore* store = MyStore::Current()) node().SetParent(&store->node(), true);
  if (auto* h = highlightControl.get()) h->SetHighLight(false);
  if (auto* v = displayView.get()) v->SetActive(true);
  if (auto* p = placingMode.get()) p->node().SetActive(false);
}

// The check has to come before BackToStore, which deactivates the volume's node, because
// CheckPlace refuses while inactive. A shelf without a placingMode is put down unchecked.
bool Shelf::Place() {
  // Checked afresh: the piece may have moved since the volume last looked.
  if (PlacingMode* check = placingMode.get(); check && !check->CheckPlace()) {
    CancelPickup();
    return false;
  }
  engine::Vec3 p = node().position();
  p.y = pickUpPos;
  node().SetPosition(p);
  node().SetEulerAngles(lastRotation);
  BackToStore();
  return true;
}

void Shelf::CancelPickup() {
  node().SetPosition(lastPosition);
  node().SetEulerAngles(lastRotation);
  BackToStore();
}

void Shelf::LateUpdate() {
  if (!isPickup) return;
  engine::Vec3 p = node().position();
  p.y = pickUpPos;
  node().SetPosition(p);
  node().SetEulerAngles(lastRotation);
}

}  // namespace Game::Scripts::GamePlay
