/*
 * Checks the economy's running totals against what the player and the store really hold, and
 * writes both into the run report. UnitsInStore counts the physical units by walking shelves,
 * counters, boxes and customers. FillAuditReport then compares money within a cent and units
 * exactly. Both need a live GameManager.
 */
#include "src/coordinator/AuditReport.h"

#include <cmath>

#include "engine/json/Json.h"
#include "src/coordinator/GameManager.h"
#include "src/core/EconomyAudit.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/MyStore.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"

namespace Game::Scripts {

namespace {
// Money is kept in single precision; each operation rounds to it, so the books are compared
// within a cent rather than exactly.
constexpr double kCent = 0.01;

// Rounds for display only, for example 12.346 to 12.35; the balance check uses the unrounded
// values.
double Cents(double v) {
  return std::round(v * 100) / 100;
}

template <class T>
int64_t Live(const std::vector<engine::Ref<T>>& list) {
  // Counts only references that still point to something: a list of five with two emptied gives 3.
  int64_t n = 0;
  for (const auto& r : list)
    if (r) ++n;
  return n;
}
}  // namespace

int64_t UnitsInStore() {
  // Each part of the store is optional here and adds nothing when absent. A unit must sit in just
  // one of these places, or it is counted twice and the unit balance fails.
  GameManager* gm = GameManager::instance;
  if (!gm) return 0;
  int64_t n = 0;
  if (GamePlay::MyStore* store = gm->store.get()) {
    for (GamePlay::Shelf* shelf : store->Shelves()) n += shelf->UnitCount();
    for (const auto& c : store->checkoutTables)
      if (c) n += Live(c->waitingProduct) + Live(c->productItemList);
  }
  if (GamePlay::BoxLoader* boxes = gm->boxLoader.get())
    for (GamePlay::CardBox* box : boxes->Boxes()) n += box->UnitCount();
  if (auto* controller = GamePlay::CustomerController::instance)
    for (const auto& c : controller->listCustomer)
      if (c) n += Live(c->listBuyItems);
  return n;
}

void FillAuditReport(engine::Engine& e, engine::Json& report) {
  // Without a running game the report gets no "audit" object at all, rather than one full of
  // zeros.
  if (!GameManager::instance) return;
  const EconomyAudit& a = e.RequireService<EconomyAudit>();
  const double moneyEnd = PlayerDataPref::userData().money;
  const int64_t inStore = UnitsInStore();
  engine::Json audit = engine::Json::MakeObject();
  audit.Set("moneyStart", Cents(a.moneyStart));
  audit.Set("moneyEnd", Cents(moneyEnd));
  audit.Set("earned", Cents(a.earned));
  audit.Set("spent", Cents(a.spent));
  audit.Set("taxPaid", Cents(a.taxPaid));
  // Starting with 100, earning 50 and spending 30 should leave 120: holding 120.004 passes,
  // holding 121 fails. taxPaid is reported but is not a term of this sum.
  audit.Set("moneyBalances", std::abs(moneyEnd - (a.moneyStart + a.earned - a.spent)) < kCent);
  audit.Set("unitsBought", a.unitsBought);
  audit.Set("unitsFree", a.unitsFree);
  audit.Set("unitsRestored", a.unitsRestored);
  audit.Set("unitsSold", a.unitsSold);
  audit.Set("unitsDiscarded", a.unitsDiscarded);
  audit.Set("unitsInStore", inStore);
  // Units that came in must equal units that left plus those still here: 20 restored, 30 bought
  // and 5 free match 25 sold, 2 discarded and 28 in store.
  audit.Set("unitsBalance", a.unitsRestored + a.unitsBought + a.unitsFree == a.unitsSold + a.unitsDiscarded + inStore);
  report.Set("audit", std::move(audit));
}

}  // namespace Game::Scripts
