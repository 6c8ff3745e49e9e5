/*
 * Rebuilds the store from saved records and keeps track of its shelves, customers, checkouts and
 * trash while it runs. Init creates shelves from templates chosen by fixture kind, then trash
 * pieces from the pool, and last lifts the blockers of owned sections. Trash exists both as a
 * piece in the scene and as a saved record, and the two have to stay in step. Lists of scene
 * objects can hold references to destroyed ones, so readers test or prune them first.
 */
#include "src/floor/MyStore.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "src/core/DayClock.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/Supplied.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/PoolingController.h"
#include "src/floor/Shelf.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrashItem.h"

namespace Game::Scripts::GamePlay {

// The supplied store wins; the search of the active scene is a fallback, and without an engine the
// result is null.
MyStore* MyStore::Current() {
  if (MyStore* store = Supplied<MyStore>::Get()) return store;
  engine::Engine* e = engine::Engine::Current();
  return e ? e->scenes().active().FindComponent<MyStore>(true) : nullptr;
}

// Indexes the templates on the first call and then answers from the index; the first template of a
// kind wins. The pointer returned points into templatePlaces_, which must not grow afterwards.
const std::string* MyStore::ShelfTemplateFor(DISPLAY_POSITION place) {
  if (!templatesIndexed_) {
    for (const std::string& t : shelfTemplates) {
      const engine::Json* fields = PoolingController::TemplateFields(t, "Shelf");
      // A template whose Shelf leaves out "place" counts as this kind; one whose value cannot be
      // read is skipped.
      DISPLAY_POSITION p = DISPLAY_POSITION::Shelf;
      if (const engine::Json* v = fields ? fields->Find("place") : nullptr) {
        engine::JsonReadContext ctx;
        engine::JsonReadValue(*v, p, ctx);
        if (!ctx.errors.empty()) continue;
      } else if (!fields) {
        engine::LogError("shelf template \"{}\" is missing or has no Shelf", t);
        continue;
      }
      templatePlaces_.emplace_back(p, t);
    }
    templatesIndexed_ = true;
  }
  for (const auto& [p, t] : templatePlaces_)
    if (p == place) return &t;
  return nullptr;
}

void MyStore::Init(const std::vector<std::shared_ptr<ShelfData>>& aDatas) {
  shopPoints.clear();
  for (const auto& record : aDatas) {
    if (!record) continue;
    const std::string* templateName = ShelfTemplateFor(record->place);
    if (!templateName) {
      engine::LogError("shelf {}: no template for fixture kind {}; not rebuilt", record->id,
                       static_cast<int>(record->place));
      continue;
    }
    engine::SceneNode* n = engine::SceneBuilder::Instantiate(engine(), scene(), *templateName, &node());
    Shelf* shelf = n ? n->GetComponent<Shelf>() : nullptr;
    if (!shelf) continue;
    shelf->id = record->id;
    shelf->Init(record);
  }
  PoolingController* pool = PoolingController::Instance();
  auto& saved = PlayerDataPref::trashDataList().trashDatas;
  // Walks a copy, because dropping a record below erases from the saved list and would invalidate
  // the loop's iterators.
  for (const auto& record : std::vector(saved)) {
    TrashItem* piece =
        pool ? pool->SpawnTrash(record->id, record->position, engine::QuatFromEuler(record->eulerAngles), &node())
             : nullptr;
    if (!piece) {
      // A record without a piece would be cleaned and paid for forever.
      engine::LogError("saved trash: no trash kind {}; dropped", record->id);
      std::erase(saved, record);
      continue;
    }
    trashes.emplace_back(piece);
    piece->Init(record);
  }
  ExpandStore();
}

// The first section has no blocker: blocker i goes once i + 2 sections are owned, so three
// sections lift blockers 0 and 1. Blockers are only ever switched off here, which makes repeated
// calls harmless.
void MyStore::ExpandStore() {
  const int owned = static_cast<int>(PlayerDataPref::userData().storeSection.size());
  for (int i = 0; i + 2 <= owned && i < static_cast<int>(licenseStore.size()); ++i)
    if (auto* blocker = licenseStore[static_cast<size_t>(i)].get()) blocker->SetActive(false);
}

// Destroyed customers do not take up room. A negative maxCustomer is raised to 0 before the
// conversion, as it would otherwise wrap to a huge limit. Both hour bounds are exclusive, so
// nobody enters at exactly 0.
bool MyStore::CanCustomerEnter() const {
  const float hour = DayClock::CurrentHour();
  const size_t inside = static_cast<size_t>(
      std::count_if(currentCustomers.begin(), currentCustomers.end(), [](const auto& c) { return bool(c); }));
  return status && status->status == StoreStatus::STATUS::OPEN &&
         inside < static_cast<size_t>(std::max(0, maxCustomer)) && hour > 0 && hour < kLastEntryHour;
}

void MyStore::AddCustomer(Customer* aCus) {
  currentCustomers.emplace_back(aCus);
}

void MyStore::RemoveCustomer(Customer* aCus) {
  auto it = std::find(currentCustomers.begin(), currentCustomers.end(), engine::Ref<Customer>(aCus));
  if (it != currentCustomers.end()) currentCustomers.erase(it);
}

// Prunes destroyed shelves first, so the pointers returned are not null; the result is a copy and
// does not follow later changes to listShelf.
std::vector<Shelf*> MyStore::Shelves() {
  std::erase_if(listShelf, [](const engine::Ref<Shelf>& r) { return !r; });
  std::vector<Shelf*> out;
  for (const auto& r : listShelf) out.push_back(r.get());
  return out;
}

void MyStore::Save() {
  for (Shelf* shelf : Shelves()) shelf->Save();
}

// A table counts as active only in state NONE.
bool MyStore::CheckAnyCheckoutActive() const {
  return std::any_of(checkoutTables.begin(), checkoutTables.end(),
                     [](const auto& c) { return c && c->state == Checkout::STATE::NONE; });
}

Checkout* MyStore::GetCheckoutTableById(int id) const {
  for (const auto& c : checkoutTables)
    if (c && c->id == id) return c.get();
  return nullptr;
}

void MyStore::Update() {
  const FloorPlayer* player = FloorPlayer::Current();
  engine::Collider* volume = storeMesh.get();
  // Without a player or a volume, inMarket keeps its last value.
  if (!player || !volume) return;
  inMarket = volume->bounds().Contains(player->Position());
}

void MyStore::SpawnTrash(const engine::Vec3& pos) {
  // The level must exceed kTrashFromLevel; at that level itself nothing is dropped yet.
  if (PlayerDataPref::userData().storeLevel <= kTrashFromLevel) return;
  PoolingController* pool = PoolingController::Instance();
  TrashItem* piece = pool ? pool->SpawnTrash(pos, engine::Quat(1, 0, 0, 0), &node()) : nullptr;
  if (!piece) return;
  auto record = std::make_shared<TrashData>();
  // No kind was requested from the pool, so the record takes the id of the piece it supplied; Init
  // needs that id to spawn the same kind again.
  record->id = piece->id;
  record->position = piece->node().position();
  engine::Vec3 e = piece->node().eulerAngles();
  // Brings each angle into the range from 0 up to 360: -90 becomes 270 and 450 becomes 90. The
  // inner fmod keeps the sign, which is why 360 is added before the outer one.
  for (int i = 0; i < 3; ++i) e[i] = std::fmod(std::fmod(e[i], 360.0f) + 360.0f, 360.0f);
  record->eulerAngles = e;
  piece->Init(record);
  trashes.emplace_back(piece);
  // The clean-store gauge comes with the popups work and reads the saved trash list.
}

void MyStore::RemoveTrash(TrashItem* item) {
  if (!item) return;
  // The piece leaves the list before its own RemoveTrash runs, and references to destroyed pieces
  // go with it.
  std::erase_if(trashes, [item](const engine::Ref<TrashItem>& r) { return !r || r.get() == item; });
  item->RemoveTrash();
}

void MyStore::ClearTrash() {
  // Iterates over a copy, so the loop stays valid even if trashes changes while a piece is being
  // removed.
  const auto pieces = trashes;
  for (const auto& r : pieces)
    if (TrashItem* t = r.get()) t->RemoveTrash();
  trashes.clear();
}

}  // namespace Game::Scripts::GamePlay
