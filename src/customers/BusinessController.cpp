/*
 * Fills the waiting spots with cashier candidates and brings saved cashiers back to their
 * counters. Init restores first, through CheckData, and then lets CheckSpawn fill the free spots;
 * for both, SpawnBusiness takes the character from the pool and enters it in `business`. The
 * characters call back: at a hire or a return home they leave `business` and ask for new
 * candidates, and a hire after which the store reports no active checkout sends the rest home
 * through GoBackAll.
 */
#include "src/customers/BusinessController.h"

#include <algorithm>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteCatalog.h"
#include "src/core/CashierData.h"
#include "src/core/CashierSOData.h"
#include "src/core/CurrentEngine.h"
#include "src/core/GameDataManager.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Business.h"
#include "src/customers/Checkout.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"

namespace Game::Scripts::GamePlay {

namespace {

GameDataManager* Data() {
  return GameDataManager::Current();
}

}  // namespace

// The pointer leads into `randomEndPos` and holds while that list is not resized. An index of -1,
// meaning no spot, gives null.
EndPosCashier* BusinessController::Spot(int index) {
  if (index < 0 || index >= static_cast<int>(randomEndPos.size())) return nullptr;
  return &randomEndPos[static_cast<size_t>(index)];
}

const CashierSOData* BusinessController::PersonaOf(const std::string& templateName) {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return nullptr;
  // A persona template may leave its persona to the template it starts from.
  std::string name = templateName;
  // Looks at the template and at most three of its bases, so a chain that loops still ends. The
  // first `dataSO` found decides, even when it leads to no cashier.
  for (int depth = 0; depth < 4 && !name.empty(); ++depth) {
    const engine::Json* fields = PoolingController::TemplateFields(name, "Business");
    if (const engine::Json* ref = fields ? fields->Find("dataSO") : nullptr) {
      const CatalogueEntry* entry = nullptr;
      if (ref->isString()) {
        entry = catalogue->FindByName(ref->StringRef(), CatalogueKind::Cashier);
      } else if (const engine::Json* id = ref->isObject() ? ref->Find("instanceID") : nullptr; id && id->isInt()) {
        const int64_t n = id->AsInt();
        // Tested before the cast, or an id such as 4294967297 would narrow to 1 and find another
        // entry.
        if (n >= INT32_MIN && n <= INT32_MAX) entry = catalogue->FindByInstanceID(static_cast<int>(n));
      }
      return dynamic_cast<const CashierSOData*>(entry);
    }
    const engine::Json* root = CurrentEngine().assets().Template(name);
    const engine::Json* base = root ? root->Find("template") : nullptr;
    name = base && base->isString() ? base->StringRef() : std::string();
  }
  return nullptr;
}

const std::string* BusinessController::TemplateOf(const std::string& cashierName) const {
  for (const std::string& t : businessTemplates)
    if (const CashierSOData* persona = PersonaOf(t); persona && persona->cashierName == cashierName) return &t;
  return nullptr;
}

// Characters that are gone leave handles that read null, and these would count against
// kMaxCandidates in CheckSpawn.
void BusinessController::Prune() {
  std::erase_if(business, [](const engine::Ref<Business>& r) { return !r; });
}

bool BusinessController::PersonaBusy(const CashierSOData* persona) const {
  for (const auto& b : business)
    if (b && b->dataSO == persona) return true;
  // Hired cashiers hold their persona's record; a second hire would share it.
  if (GameDataManager* data = Data())
    for (const auto& record : data->CashierDatas.datas)
      if (record && record->cashierName == persona->cashierName) return true;
  return false;
}

// A cashier still on its way counts too, since MoveCheckoutTable sets the counter to AUTO and the
// cashier active at the hire.
int BusinessController::CashiersWorking() const {
  MyStore* store = MyStore::Current();
  if (!store) return 0;
  int n = 0;
  for (const auto& c : store->checkoutTables)
    if (c && c->state == Checkout::STATE::AUTO && c->CurrentCashier && c->CurrentCashier->active) ++n;
  return n;
}

void BusinessController::Init() {
  // Personas without a picture of their own show their model in the hire popup.
  auto& sprites = engine().RequireService<engine::SpriteCatalog>();
  for (const std::string& t : businessTemplates)
    if (const CashierSOData* persona = PersonaOf(t))
      if (!persona->avatar.empty() && !sprites.Find(persona->avatar) && !sprites.ModelIconTemplate(persona->avatar))
        sprites.SetModelIcon(persona->avatar, t);
  // ActiveDataCashier can call back into CheckSpawn through MoveCheckoutTable. The flag makes such
  // a call return, and the one after the restore does the spawning.
  restoring_ = true;
  CheckData();
  restoring_ = false;
  CheckSpawn();
}

void BusinessController::CheckData() {
  GameDataManager* data = Data();
  if (!data) return;
  MyStore* store = MyStore::Current();
  // A copy, because records are removed and added while the loop runs.
  const auto records = data->CashierDatas.datas;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::shared_ptr<CashierData>& record = records[i];
    auto drop = [&](const char* why) {
      engine::LogError("saved cashier \"{}\" at checkout {}: {}; dropped", record->cashierName, record->checkoutTableId,
                       why);
      data->RemoveCashier(record.get());
    };
    const std::string* templateName = TemplateOf(record->cashierName);
    if (!templateName) {
      drop("no persona template of that name");
      continue;
    }
    Checkout* checkout = store ? store->GetCheckoutTableById(record->checkoutTableId) : nullptr;
    if (!checkout) {
      drop("no checkout with that id");
      continue;
    }
    // The first record for a counter gets it: ActiveDataCashier sets AUTO at once, so a second
    // record with the same id ends here.
    if (checkout->state != Checkout::STATE::NONE) {
      drop("another cashier holds that checkout");
      continue;
    }
    if (!(record->timeLeft > 0)) {
      // Saved while finishing its last sale: its shift is over.
      data->RemoveCashier(record.get());
      continue;
    }
    // With two start points, records 0, 1 and 2 use points 0, 1 and 0.
    engine::SceneNode* start = randomStartPos.empty() ? nullptr : randomStartPos[i % randomStartPos.size()].get();
    Business* cashier = start ? SpawnBusiness(*templateName, start, -1) : nullptr;
    if (!cashier) {
      drop("no start point or template to bring it back from");
      continue;
    }
    // Set before ActiveDataCashier, which returns without sending anyone when there is no record.
    cashier->cashierData = record;
    cashier->maxTime = record->timeLeft;
    cashier->ActiveDataCashier(checkout);
  }
}

void BusinessController::CheckSpawn() {
  // Restoring takes counters one by one; candidates wait until every saved cashier has one.
  if (restoring_ || !PlayerDataPref::WorkerHire()) return;
  MyStore* store = MyStore::Current();
  if (!store || !store->CheckAnyCheckoutActive()) return;
  // Built once, at the first call that gets this far. Start points are picked by index, with the
  // empty ones left out.
  if (!pickersReady_) {
    templatePicker_ = Tern_Library::Common::RandomNoRepeat<std::string>(businessTemplates);
    std::vector<int> starts;
    for (size_t i = 0; i < randomStartPos.size(); ++i)
      if (randomStartPos[i]) starts.push_back(static_cast<int>(i));
    startPicker_ = Tern_Library::Common::RandomNoRepeat<int>(std::move(starts));
    pickersReady_ = true;
  }
  if (startPicker_.listRandom.empty()) return;
  Prune();
  // Candidates walking home still count here until they arrive.
  while (static_cast<int>(business.size()) < kMaxCandidates) {
    int spot = -1;
    for (size_t i = 0; i < randomEndPos.size() && spot < 0; ++i)
      if (!randomEndPos[i].active && randomEndPos[i].pos) spot = static_cast<int>(i);
    if (spot < 0) return;
    // Two passes of the picker meet every template at least once.
    std::string templateName;
    for (size_t tries = 0; tries < 2 * businessTemplates.size() && templateName.empty(); ++tries) {
      std::string t = templatePicker_.Random();
      const CashierSOData* persona = PersonaOf(t);
      if (persona && !PersonaBusy(persona)) templateName = std::move(t);
    }
    if (templateName.empty()) return;
    engine::SceneNode* start = randomStartPos[static_cast<size_t>(startPicker_.Random())].get();
    Business* candidate = SpawnBusiness(templateName, start, spot);
    if (!candidate) return;
    EndPosCashier& terms = randomEndPos[static_cast<size_t>(spot)];
    // Marked after the spawn has succeeded, so a failure leaves the spot free, and before the next
    // turn, which would pick the same spot again.
    terms.active = true;
    candidate->cashierData.reset();
    candidate->maxTime = terms.time;
    candidate->price = terms.price;
  }
}

// Those sent back stay in `business`, with their persona and spot taken, until they are home and
// StopAgent removes them.
void BusinessController::GoBackAll() {
  for (const auto& b : std::vector(business))
    if (Business* candidate = b.get()) candidate->OnMoveBack();
}

// A hired cashier leaves the list at its hire and is passed in again when it gets home; a
// character not in the list changes nothing.
void BusinessController::RemoveBusiness(Business* b) {
  std::erase(business, engine::Ref<Business>(b));
}

// Null means no pool, no start point or no character from the pool, and `business` is then
// unchanged.
Business* BusinessController::SpawnBusiness(const std::string& templateName, engine::SceneNode* startPos, int endPos) {
  PoolingController* pool = PoolingController::Instance();
  if (!pool || !startPos) return nullptr;
  Business* b = pool->SpawnBusiness(templateName, startPos->position(), engine::Quat(1, 0, 0, 0), &node());
  if (!b) return nullptr;
  business.emplace_back(b);
  b->Init(startPos, endPos, this);
  return b;
}

}  // namespace Game::Scripts::GamePlay
