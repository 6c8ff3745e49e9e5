/*
 * Takes one picture of the running store and turns it into decisions about stocking, ordering and
 * litter. Look copies slots, boxes, litter, pending deliveries and orderable products into a plan,
 * and the other methods work from that picture. Planogram gives each slot a product, and capacity,
 * room, box choice and order lines all build on it. It is worked out once per plan and kept, so
 * the picture must be complete before the first question that needs it. Slots and boxes marked
 * unreachable are passed over when choosing where to go, but their units still count as stock.
 */
#include "src/autoplay/StorePlan.h"

#include <algorithm>
#include <cmath>

#include "src/coordinator/GameManager.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/TrashItem.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

bool FullLayerFixture(DISPLAY_POSITION p) {
  return p == DISPLAY_POSITION::Shelf || p == DISPLAY_POSITION::FridgeA || p == DISPLAY_POSITION::FridgeB ||
         p == DISPLAY_POSITION::Freezer;
}

int LiveUnits(const GamePlay::DisplayPack& pack) {
  int n = 0;
  for (const auto& r : pack.listItems)
    if (r) ++n;
  return n;
}

// The carried box is left out because it is already in hand; reward boxes, empty boxes and goods
// of another type are never a source of stock.
bool Stockable(const BoxSeen& b) {
  return !b.reward && !b.carried && b.count > 0 && b.product && b.product->type == ItemType::Product;
}

}  // namespace

// Without a GameManager the plan comes back empty, and the later questions then answer zero, false
// or nothing. The unreachable set is not filled here, so everything counts as reachable until the
// caller adds ids.
StorePlan StorePlan::Look() {
  StorePlan plan;
  GameManager* gm = GameManager::instance;
  if (!gm) return plan;
  if (GamePlay::MyStore* store = gm->store.get())
    for (GamePlay::Shelf* shelf : store->Shelves()) {
      if (shelf->isPickup) continue;
      for (const auto& r : shelf->packs) {
        GamePlay::DisplayPack* pack = r.get();
        if (!pack || !pack->node().activeInHierarchy()) continue;
        SlotSeen s;
        s.slot = pack;
        s.product = pack->itemData;
        s.count = LiveUnits(*pack);
        s.place = pack->place;
        s.fixture = pack->parentPlace;
        // The offsets are in the slot's own space, so the aim point follows the fixture when it is
        // turned or moved.
        s.front = pack->node().TransformPoint({0, 0.2f, 0.34f});
        const GamePlay::DisplayPriceControl* label = pack->displayPrice.get();
        s.label = label ? label->node().position() : pack->node().TransformPoint({0, 0.02f, 0.33f});
        plan.slots.push_back(s);
      }
    }
  const GamePlay::CardBox* held = gm->player ? gm->player->targetCardbox.get() : nullptr;
  if (GamePlay::BoxLoader* loader = gm->boxLoader.get())
    for (GamePlay::CardBox* box : loader->Boxes()) {
      if (!box->node().activeInHierarchy()) continue;
      BoxSeen b;
      b.box = box;
      b.product = box->ItemData();
      b.count = box->UnitCount();
      b.position = box->node().position();
      b.reward = box->isReward;
      b.open = box->isOpen;
      b.carried = box == held;
      plan.boxes.push_back(b);
    }
  if (GamePlay::MyStore* store = gm->store.get())
    for (const auto& r : store->trashes)
      if (GamePlay::TrashItem* piece = r.get(); piece && piece->node().activeInHierarchy())
        plan.trash.push_back({r, piece->node().position()});
  if (const auto* delivery = GamePlay::DeliveryManager::instance()) plan.pending = delivery->listDeliveryItems;
  if (const ItemDataList* catalogue = ItemDataList::Instance()) {
    const auto& owned = PlayerDataPref::userData().storeLicense;
    for (const ProductSOData* p : catalogue->listItems) {
      if (!p || p->type != ItemType::Product) continue;
      const bool licensed = std::any_of(owned.begin(), owned.end(), [p](const LicenseSOData* l) {
        return l && std::find(l->items.begin(), l->items.end(), p) != l->items.end();
      });
      // This reads the slots gathered above, so they have to be collected before the catalogue is
      // walked. A licensed product with no matching slot is not orderable.
      const bool fits =
          std::any_of(plan.slots.begin(), plan.slots.end(), [p](const SlotSeen& s) { return s.place == p->display; });
      if (licensed && fits) plan.orderable.push_back(p);
    }
  }
  return plan;
}

// With maxDisplay 6 and stack 2, a shelf, fridge or freezer slot holds 6 * 2 = 12 units, and any
// other fixture 2 * 2 = 4. The lower bounds of 1 keep the result above zero even when the
// product's numbers are 0.
int StorePlan::CapacityFor(DISPLAY_POSITION fixture, const ProductSOData& product) {
  const InShelfPos& s = product.inShelfPos;
  const int perLayer = std::max(1, FullLayerFixture(fixture) ? s.maxDisplay : 2);
  return perLayer * std::max(1, s.stack);
}

// Two passes: slots that keep their product are settled first, so the second pass knows how much
// room each product already has when it fills the rest. Later changes to the slots or the
// orderable list do not alter the stored result.
std::vector<const ProductSOData*> StorePlan::Planogram() const {
  if (planned_) return planogram_;
  planned_ = true;
  planogram_.assign(slots.size(), nullptr);
  auto canOrder = [this](const ProductSOData* p) {
    return std::find(orderable.begin(), orderable.end(), p) != orderable.end();
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotSeen& s = slots[i];
    // A slot with units keeps its product even when that can no longer be ordered. An empty one
    // keeps its last product only while it is orderable and still suits the slot.
    if (s.count > 0 || (s.product && canOrder(s.product) && s.product->display == s.place)) planogram_[i] = s.product;
  }
  auto assigned = [this](const ProductSOData* p) {
    int room = 0;
    for (size_t i = 0; i < slots.size(); ++i)
      if (planogram_[i] == p) room += CapacityFor(slots[i].fixture, *p);
    return room;
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    if (planogram_[i]) continue;
    const ProductSOData* best = nullptr;
    int bestRoom = 0;
    for (const ProductSOData* p : orderable) {
      if (p->display != slots[i].place) continue;
      const int room = assigned(p);
      // The strict comparison gives ties to the earlier product in the catalogue. With two free
      // slots and products A and B at 12 units a slot, A takes the first; the second goes to B,
      // since 0 is less than 12.
      if (!best || room < bestRoom) {
        best = p;
        bestRoom = room;
      }
    }
    planogram_[i] = best;
  }
  return planogram_;
}

int StorePlan::Capacity(size_t slot) const {
  const ProductSOData* p = Planogram()[slot];
  return p ? CapacityFor(slots[slot].fixture, *p) : 0;
}

int StorePlan::Have(const ProductSOData* product) const {
  if (!product) return 0;
  int n = 0;
  for (const SlotSeen& s : slots)
    if (s.product == product) n += s.count;
  for (const BoxSeen& b : boxes)
    if (b.product == product && !b.reward) n += b.count;
  // Pending lines count packages, not units: 2 packages of 12 add 24.
  for (const CardItem& line : pending)
    if (line.item == product) n += line.count * std::max(1, product->packageSize);
  return n;
}

int StorePlan::Room(const ProductSOData* product) const {
  const auto plan = Planogram();
  int room = 0;
  // An overfull slot counts as no room instead of cancelling room on another slot.
  for (size_t i = 0; i < slots.size(); ++i)
    if (plan[i] == product) room += std::max(0, Capacity(i) - slots[i].count);
  return room;
}

std::optional<size_t> StorePlan::SlotFor(const ProductSOData* product) const {
  if (!product) return std::nullopt;
  const auto plan = Planogram();
  std::optional<size_t> best;
  int bestRoom = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (plan[i] != product || Unreachable(slots[i].slot.get())) continue;
    const int room = Capacity(i) - slots[i].count;
    // Room is compared in units, not as a share, and starting from 0 means a full slot is never
    // chosen.
    if (room > bestRoom) {
      best = i;
      bestRoom = room;
    }
  }
  if (best) return best;
  // Overflow: an empty slot of the product's kind whose own product is gone everywhere.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].count == 0 && slots[i].place == product->display && Have(plan[i]) == 0 &&
        !Unreachable(slots[i].slot.get()))
      return i;
  return std::nullopt;
}

std::optional<size_t> StorePlan::NextBox(const engine::Vec3& from, bool anyRoom) const {
  std::optional<size_t> best;
  float bestFill = 0, bestDistance = 0;
  for (size_t b = 0; b < boxes.size(); ++b) {
    if (!Stockable(boxes[b]) || Unreachable(boxes[b].box.get())) continue;
    const auto slot = SlotFor(boxes[b].product);
    if (!slot) continue;
    // An overflow slot may have no planned product and so a capacity of 0; the floor of 1 avoids
    // dividing by zero.
    const int capacity = std::max(1, Capacity(*slot));
    const float fill = static_cast<float>(slots[*slot].count) / static_cast<float>(capacity);
    if (!anyRoom && fill > kLowShare) continue;
    const float distance = glm::length(engine::Vec2(boxes[b].position.x - from.x, boxes[b].position.z - from.z));
    // Fill decides first, and distance over the floor only when fills are practically equal. A box
    // for a slot at 3 of 12 beats a nearer one whose slot is at 6 of 12.
    if (!best || fill < bestFill - 1e-4f || (std::abs(fill - bestFill) <= 1e-4f && distance < bestDistance)) {
      best = b;
      bestFill = fill;
      bestDistance = distance;
    }
  }
  return best;
}

bool StorePlan::RestockUrgent() const {
  for (const BoxSeen& b : boxes) {
    if (!Stockable(b) || Unreachable(b.box.get())) continue;
    const auto slot = SlotFor(b.product);
    if (!slot) continue;
    // The limit is a quarter, stricter than kLowShare: with room for 12, 2 units are urgent and 3
    // are not. The test for zero also catches an overflow slot whose capacity is 0.
    if (slots[*slot].count == 0 || slots[*slot].count * 4 < Capacity(*slot)) return true;
  }
  return false;
}

std::optional<size_t> StorePlan::NearestTrash(const engine::Vec3& from) const {
  std::optional<size_t> best;
  float bestDistance = 0;
  for (size_t t = 0; t < trash.size(); ++t) {
    if (Unreachable(trash[t].item.get())) continue;
    const float distance = glm::length(engine::Vec2(trash[t].position.x - from.x, trash[t].position.z - from.z));
    if (!best || distance < bestDistance) {
      best = t;
      bestDistance = distance;
    }
  }
  return best;
}

// For 24 units of room and 11 in stock, 11 is below half, so 13 are missing; with boxes of 12 that
// rounds up to 2 packages. No product gets more than 2, and the whole order stays within
// kMaxPackages.
std::vector<CardItem> StorePlan::OrderList(float money) const {
  struct Want {
    const ProductSOData* product;
    int missing;
  };
  std::vector<Want> wants;
  const auto plan = Planogram();
  for (const ProductSOData* p : orderable) {
    int capacity = 0;
    for (size_t i = 0; i < slots.size(); ++i)
      if (plan[i] == p) capacity += Capacity(i);
    if (capacity == 0) continue;
    const int have = Have(p);
    if (static_cast<float>(have) >= kOrderShare * static_cast<float>(capacity)) continue;
    const int missing = capacity - have;
    // Half a box or less missing is not worth a box that would not fit.
    if (missing * 2 < std::max(1, p->packageSize)) continue;
    wants.push_back({p, missing});
  }
  // A stable sort keeps catalogue order among equal shortages, so the same picture gives the same
  // order.
  std::stable_sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) { return a.missing > b.missing; });
  std::vector<CardItem> lines;
  int packages = 0;
  float left = money;
  for (const Want& w : wants) {
    const int size = std::max(1, w.product->packageSize);
    const float price = w.product->GetPrice() * static_cast<float>(size);
    int count = std::min((w.missing + size - 1) / size, 2);
    count = std::min(count, kMaxPackages - packages);
    while (count > 0 && price * static_cast<float>(count) > left) --count;
    // A product the money cannot cover is passed over, and a cheaper one further down can still
    // use what is left.
    if (count <= 0) continue;
    lines.push_back({w.product, count});
    packages += count;
    left -= price * static_cast<float>(count);
    if (packages >= kMaxPackages) break;
  }
  return lines;
}

bool StorePlan::Unreachable(const engine::Object* thing) const {
  return thing && unreachable.count(thing->instanceId()) > 0;
}

int StorePlan::ShelfUnits() const {
  int n = 0;
  for (const SlotSeen& s : slots) n += s.count;
  return n;
}

// Slots with no planned product add nothing. SkipWorth sets this against ShelfUnits: with room for
// 120, the shelves count as nearly bare at 12 units or fewer.
int StorePlan::ShelfCapacity() const {
  int n = 0;
  for (size_t i = 0; i < slots.size(); ++i) n += Capacity(i);
  return n;
}

}  // namespace Game::Scripts::AutoPlay
