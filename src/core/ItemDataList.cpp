/*
 * Builds the catalogue from the root asset and keeps it in an engine service. Setup() reads the
 * listed entries, runs their deferred reads so that references between them resolve, validates and
 * repairs the result, and only then installs it. While that is under way, the Resolve functions
 * search the unfinished list instead of the installed one. The list vectors hold plain pointers;
 * owned_ owns the entries, and a replaced catalogue is retired, not destroyed, so pointers handed
 * out earlier stay valid while the service lives.
 */
#include "src/core/ItemDataList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "src/core/CurrentEngine.h"

namespace Game::Scripts {

namespace {

struct CatalogueHolder final : engine::EngineService {
  explicit CatalogueHolder(engine::Engine&) {}
  std::unique_ptr<ItemDataList> root;
  // Replaced roots stay alive: records loaded earlier still point at their entries.
  std::vector<std::unique_ptr<ItemDataList>> retired;
  // A failed load is not retried on every access; Setup() or Unload() tries again.
  bool failed = false;
};

// The catalogue being built: its own references resolve against it before it is installed.
const ItemDataList* building = nullptr;

// While Setup() runs, the holder has no root and its failed flag is set, so Instance() would
// return null. The list under construction therefore has to be asked directly.
const ItemDataList* Lookup() {
  return building ? building : ItemDataList::Instance();
}

template <class T>
const T* FindIn(const std::vector<const T*>& list, std::string_view name) {
  for (const T* e : list)
    if (e && e->name == name) return e;
  return nullptr;
}

// Entries are handed out const; only the loader repairs them, before anyone sees them.
template <class T>
T& Mutable(const T* entry) {
  // Casting const away is well defined here because LoadEntries() creates each entry as a
  // non-const object.
  return const_cast<T&>(*entry);
}

bool IsProductDisplay(DISPLAY_POSITION d) {
  return d == DISPLAY_POSITION::Shelf || d == DISPLAY_POSITION::Fridge || d == DISPLAY_POSITION::Rack ||
         d == DISPLAY_POSITION::Freezer;
}

}  // namespace

// Outside a running Setup() this may trigger the first load through Instance(). Null means either
// that there is no catalogue or that the id is unknown.
const CatalogueEntry* ResolveCatalogueID(int instanceID) {
  const ItemDataList* list = Lookup();
  return list ? list->FindByInstanceID(instanceID) : nullptr;
}

const CatalogueEntry* ResolveCatalogueName(std::string_view name, CatalogueKind kind) {
  const ItemDataList* list = Lookup();
  return list ? list->FindByName(name, kind) : nullptr;
}

ItemDataList* ItemDataList::Instance() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  auto& holder = e->RequireService<CatalogueHolder>();
  // A failed load leaves the root empty and the flag set, so later calls return null without
  // reading the asset again.
  if (!holder.root && !holder.failed) Setup();
  return holder.root.get();
}

void ItemDataList::Unload() {
  if (engine::Engine* e = engine::Engine::Current()) {
    auto& holder = e->RequireService<CatalogueHolder>();
    if (holder.root) holder.retired.push_back(std::move(holder.root));
    // Clearing the flag lets the next Instance() try again, even if the last load found no usable
    // root.
    holder.failed = false;
  }
}

void ItemDataList::Setup() {
  auto& eng = CurrentEngine();
  auto& holder = eng.RequireService<CatalogueHolder>();
  // The old root is retired before the new one is read, so a failed load leaves no catalogue
  // installed; it does not fall back to the old one.
  if (holder.root) holder.retired.push_back(std::move(holder.root));
  // Set before any work: the early return below then counts as a failure, and an Instance() call
  // made during loading cannot start a second Setup().
  holder.failed = true;
  const engine::Json* root = eng.assets().Resource(AssetName);
  if (!root || !root->isObject()) {
    engine::LogError("the catalogue root \"{}\" is missing or unreadable", AssetName);
    return;
  }
  auto list = std::make_unique<ItemDataList>();
  // The previous value is put back at the end, so a nested Setup() would leave the outer one's
  // list in place.
  const ItemDataList* outer = building;
  building = list.get();
  list->LoadEntries(*root, "listItems", "catalogue/products", list->listItems);
  list->LoadEntries(*root, "listFurniture", "catalogue/furniture", list->listFurniture);
  list->LoadEntries(*root, "listLicense", "catalogue/licenses", list->listLicense);
  list->LoadEntries(*root, "listSection", "catalogue/sections", list->listSection);
  list->LoadEntries(*root, "listCashier", "catalogue/cashiers", list->listCashier);
  // Every entry is known now; references between them can resolve.
  for (auto& ctx : list->reads_) {
    // Runs only after all five lists are loaded, since a licence names products and a product can
    // name its licence. The errors are collected afterwards, so those added by the deferred reads
    // are included.
    ctx->RunDeferred();
    for (auto& e : ctx->errors) list->Problem(std::move(e));
  }
  list->reads_.clear();
  // Validation follows the links between licences and products, so it needs the deferred reads
  // done. It also repairs entries in place, which has to happen before the list is installed.
  list->Validate();
  building = outer;
  holder.root = std::move(list);
  holder.failed = false;
}

// A bad name, a repeated name or a missing asset is reported and skipped, and the remaining
// entries still load. Repeats are looked for within this one list only.
template <class T>
void ItemDataList::LoadEntries(const engine::Json& root, const char* listName, const char* folder,
                               std::vector<const T*>& list) {
  const engine::Json* names = root.Find(listName);
  if (!names || !names->isArray()) {
    Problem(std::string(AssetName) + ": \"" + listName + "\" must be an array of asset names");
    return;
  }
  auto& assets = CurrentEngine().assets();
  for (const auto& item : names->items()) {
    if (!item.isString() || item.StringRef().empty()) {
      Problem(std::string(AssetName) + ": \"" + listName + "\" holds " + item.Dump() + ", not an asset name");
      continue;
    }
    const std::string& name = item.StringRef();
    if (FindIn(list, name)) {
      Problem(std::string(AssetName) + ": \"" + name + "\" is listed twice in \"" + listName + "\"");
      continue;
    }
    const std::string path = std::string(folder) + "/" + name;
    const engine::Json* doc = assets.Resource(path);
    if (!doc) {
      Problem("catalogue entry \"" + name + "\" has no asset resources/" + path + ".json");
      continue;
    }
    auto entry = std::make_unique<T>();
    // The name comes from the root's list, not from the entry's own file, and is what FindIn()
    // compares.
    entry->name = name;
    auto ctx =
        std::make_unique<engine::JsonReadContext>(engine::MissingMember::KeepDefault, "resources/" + path + ".json");
    engine::JsonCodec<T>::Read(*doc, *entry, *ctx);
    // The plain pointer survives growth of owned_, because growing the vector moves the unique_ptr
    // and not the entry itself.
    list.push_back(entry.get());
    owned_.push_back(std::move(entry));
    // The context must outlive this function: Setup() runs its deferred reads after the other
    // lists are loaded.
    reads_.push_back(std::move(ctx));
  }
}

void ItemDataList::Problem(std::string message) {
  // Logged before the move below, which leaves the message in an unspecified state.
  engine::LogError("catalogue: {}", message);
  problems_.push_back(std::move(message));
}

void ItemDataList::Validate() {
  // Maps each id to the first entry that uses it. Entries sharing an id all stay in the catalogue,
  // and FindByInstanceID() returns the one loaded first, so a product comes before a licence.
  std::map<int, const CatalogueEntry*> ids;
  for (const auto& e : owned_) {
    if (e->instanceID <= 0) {
      Problem("\"" + e->name + "\" has no instanceID; saved references to it cannot be read back");
      continue;
    }
    auto [it, inserted] = ids.emplace(e->instanceID, e.get());
    if (!inserted)
      Problem("\"" + e->name + "\" and \"" + it->second->name + "\" share instanceID " + std::to_string(e->instanceID));
  }

  // Repairs keep the game's arithmetic sound (no division by zero, no negative prices); the
  // problem is still reported so the designer fixes the asset.
  auto checkItem = [this](const ProductSOData* p, ItemType expected) {
    auto& m = Mutable(p);
    if (p->type != expected)
      Problem("\"" + p->name + "\" is listed as " + std::string(ToString(expected)) + " but has type " +
              std::string(ToString(p->type)));
    if (p->packageSize < 1) {
      Problem("\"" + p->name + "\" has packageSize " + std::to_string(p->packageSize) + "; using 1");
      m.packageSize = 1;
    }
    // The negated comparison is also true for NaN, which a plain `< 0` test would let through. The
    // other price and time checks are written the same way.
    if (!(p->packagePrice >= 0)) {
      Problem("\"" + p->name + "\" has a negative packagePrice; using 0");
      m.packagePrice = 0;
    }
    if (!(p->deliveryTime >= 0)) {
      Problem("\"" + p->name + "\" has a negative deliveryTime; using 0");
      m.deliveryTime = 0;
    }
    if (p->energyCost < 0) {
      Problem("\"" + p->name + "\" has a negative energyCost; using 0");
      m.energyCost = 0;
    }
    if (p->itemTemplate.empty()) Problem("\"" + p->name + "\" names no itemTemplate");
    if (p->boxTemplate.empty()) Problem("\"" + p->name + "\" names no boxTemplate");
  };

  for (const ProductSOData* p : listItems) {
    // Comes first so that GetPrice() below works on the repaired package fields.
    checkItem(p, ItemType::Product);
    auto& m = Mutable(p);
    if (!IsProductDisplay(p->display))
      Problem("product \"" + p->name + "\" stands on " + std::string(ToString(p->display)) +
              "; products use Shelf, Fridge, Rack or Freezer");
    if (!(p->marketPrice > p->GetPrice()))
      Problem("product \"" + p->name + "\" has a market price at or below its unit cost");
    auto& shelf = m.inShelfPos;
    // Repaired before the two checks below, which copy it. A fridge product with 0 in all three
    // fields ends up with 1 in normalItemInRow, customItemInRow and maxDisplay.
    if (shelf.normalItemInRow < 1) {
      Problem("product \"" + p->name + "\" has normalItemInRow below 1; using 1");
      shelf.normalItemInRow = 1;
    }
    if (p->display == DISPLAY_POSITION::Fridge && shelf.customItemInRow < 1) {
      Problem("fridge product \"" + p->name + "\" has no customItemInRow; using normalItemInRow");
      shelf.customItemInRow = shelf.normalItemInRow;
    }
    // Racks are exempt because their layers do not take their size from maxDisplay.
    if (shelf.maxDisplay < 1 && p->display != DISPLAY_POSITION::Rack) {
      Problem("product \"" + p->name + "\" has maxDisplay below 1; using one row");
      shelf.maxDisplay = shelf.normalItemInRow;
    }
    if (shelf.stack < 1) {
      Problem("product \"" + p->name + "\" has stack below 1; using 1");
      shelf.stack = 1;
    }
    auto& box = m.inBoxPos;
    if (box.boxMaxX < 1 || box.boxMaxZ < 1) {
      Problem("product \"" + p->name + "\" has an empty box grid; using 1 x 1");
      box.boxMaxX = std::max(box.boxMaxX, 1);
      box.boxMaxZ = std::max(box.boxMaxZ, 1);
    }
  }
  for (const ProductSOData* f : listFurniture) checkItem(f, ItemType::Furniture);

  if (listLicense.empty()) Problem("there are no licences; the store could sell nothing");
  if (listSection.empty()) Problem("there are no store sections");
  std::set<const ProductSOData*> licensed;
  for (const LicenseSOData* l : listLicense) {
    auto& m = Mutable(l);
    // Null items have to go before the loop below, which dereferences each one.
    std::erase(m.items, nullptr);
    if (!(l->price >= 0)) {
      Problem("licence \"" + l->name + "\" has a negative price; using 0");
      m.price = 0;
    }
    for (const ProductSOData* p : l->items) {
      if (p->type != ItemType::Product) Problem("licence \"" + l->name + "\" lists \"" + p->name + "\", not a product");
      if (!licensed.insert(p).second) Problem("\"" + p->name + "\" belongs to two licences");
      // A product that names no licence takes the first one that lists it, in listLicense order.
      // When the two sides disagree, the product's own value stays and the conflict is only
      // reported.
      if (!p->licenseOfItem)
        Mutable(p).licenseOfItem = l;
      else if (p->licenseOfItem != l)
        Problem("\"" + p->name + "\" names licence \"" + p->licenseOfItem->name + "\" but is listed by \"" + l->name +
                "\"");
    }
  }
  for (const ProductSOData* p : listItems)
    if (!licensed.count(p)) Problem("product \"" + p->name + "\" is in no licence and can never be ordered");
  for (const SectionSOData* s : listSection)
    if (!(s->price >= 0)) {
      Problem("section \"" + s->name + "\" has a negative price; using 0");
      Mutable(s).price = 0;
    }
  // Checks cashierName and not the asset name, because GameDataManager::AddCashierData() matches
  // saved cashiers by cashierName.
  std::set<std::string> cashierNames;
  for (const CashierSOData* c : listCashier) {
    if (c->cashierName.empty())
      Problem("cashier \"" + c->name + "\" has no cashierName");
    else if (!cashierNames.insert(c->cashierName).second)
      Problem("two cashiers are called \"" + c->cashierName + "\"; they would share one saved record");
  }
}

const ProductSOData* ItemDataList::GetItemDataByName(std::string_view name) const {
  if (const ProductSOData* p = FindIn(listItems, name)) return p;
  return FindIn(listFurniture, name);
}

const LicenseSOData* ItemDataList::GetLicenseByName(std::string_view name) const {
  return FindIn(listLicense, name);
}

const SectionSOData* ItemDataList::GetSectionByName(std::string_view name) const {
  return FindIn(listSection, name);
}

const CashierSOData* ItemDataList::GetCashierByName(std::string_view cashierName) const {
  for (const CashierSOData* c : listCashier)
    if (c->cashierName == cashierName) return c;
  return nullptr;
}

const CatalogueEntry* ItemDataList::FindByInstanceID(int instanceID) const {
  // Validate() reports entries whose instanceID is 0 but leaves them in the catalogue, so without
  // this test a lookup of 0 could return one of them.
  if (instanceID == 0) return nullptr;
  for (const auto& e : owned_)
    if (e->instanceID == instanceID) return e.get();
  return nullptr;
}

const CatalogueEntry* ItemDataList::FindByName(std::string_view name, CatalogueKind kind) const {
  switch (kind) {
    case CatalogueKind::Item:
      return GetItemDataByName(name);
    case CatalogueKind::License:
      return GetLicenseByName(name);
    case CatalogueKind::Section:
      return GetSectionByName(name);
    case CatalogueKind::Cashier:
      // Compares the asset name, whereas GetCashierByName() compares cashierName; the two are
      // separate fields and may differ.
      return FindIn(listCashier, name);
  }
  return nullptr;
}

}  // namespace Game::Scripts
