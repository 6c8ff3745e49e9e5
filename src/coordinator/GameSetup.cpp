/*
 * Gives the application its scene names, starts the language and fills the run report. The report
 * reaches the store, player, boxes, cashiers and tutorial through the live coordinator, takes
 * money, level and day from the saved records, and reads sales, progress, purchases and events
 * from their own totals. Without a coordinator FillRunReport adds nothing and CompletedDays is
 * empty. With one, a missing scene part is reported as 0, so its key is still present.
 */
#include "src/coordinator/GameSetup.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/locale/Localization.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/AuditReport.h"
#include "src/coordinator/GameManager.h"
#include "src/core/EconomyAudit.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Customer.h"
#include "src/customers/SalesTotals.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/MyStore.h"
#include "src/floor/Shelf.h"
#include "src/floor/TrashItem.h"
#include "src/hud/ProgressTotals.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/settings/LocalizedManager.h"
#include "src/tern_library/services/FirebaseEvent.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

const char* BootSceneName() {
  return "Boot";
}

const char* GameplaySceneName() {
  return "Gameplay";
}

const char* IntroSceneName() {
  return "Intro";
}

bool StartLanguage(engine::Engine& e, const std::string& code, std::string& error) {
  // Started before the code is looked at, because an empty code means keeping the language that
  // Start settled on.
  auto& manager = Settings::LocalizedManager::Start(e);
  if (code.empty()) return true;
  auto& locale = e.RequireService<engine::Localization>();
  const int index = locale.IndexOf(code);
  // A negative index means the code is not offered. With en and fr available, asking for xx gives:
  // no language "xx"; the languages are en fr. The manager is already running by then, so the
  // language it started with stays in force.
  if (index < 0) {
    error = "no language \"" + code + "\"; the languages are";
    for (const auto& language : locale.languages()) error += " " + language.code;
    return false;
  }
  manager.ChangeLocal(index);
  return true;
}

void FillRunReport(engine::Engine& e, engine::Json& report) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const UserData& user = PlayerDataPref::userData();
  report.Set("day", static_cast<int64_t>(PlayerDataPref::endDayData().passDay));
  // Kept to four decimals, so 9.123456 is reported as 9.1235. Widening to double first keeps the
  // scaling from losing further digits in float.
  report.Set("hour", std::round(static_cast<double>(gm->Hour()) * 1e4) / 1e4);
  // Rounded to two decimals: 12.348 becomes 12.35.
  report.Set("money", std::round(static_cast<double>(user.money) * 100) / 100);
  report.Set("energy", static_cast<int64_t>(user.energy));
  report.Set("storeLevel", static_cast<int64_t>(user.storeLevel));
  report.Set("storeExp", static_cast<int64_t>(user.storeExp));
  int64_t shelves = 0;
  int64_t units = 0;
  int64_t trash = 0;
  if (GamePlay::MyStore* store = gm->store.get()) {
    for (GamePlay::Shelf* shelf : store->Shelves()) {
      ++shelves;
      units += shelf->UnitCount();
    }
    // Entries can be null, so the count may be lower than the length of the list.
    for (const auto& t : store->trashes)
      if (t) ++trash;
  }
  report.Set("shelves", shelves);
  report.Set("unitsOnShelves", units);
  report.Set("boxes", static_cast<int64_t>(gm->boxLoader ? gm->boxLoader->Boxes().size() : 0));
  report.Set("trash", trash);
  const GamePlay::Character::Player* player = gm->player.get();
  report.Set("unitsPlaced", static_cast<int64_t>(player ? player->unitsPlaced : 0));
  report.Set("furnitureMoves", static_cast<int64_t>(player ? player->furnitureMoves : 0));
  // IsNull is asked first because the HUD is dereferenced right after. The computer screen can
  // still be null on a live HUD, which reports 0 orders.
  const auto* computer =
      MainUI::UIController::IsNull() ? nullptr : MainUI::UIController::Instance()->uIStoreController.get();
  report.Set("ordersPlaced", static_cast<int64_t>(computer ? computer->ordersPlaced : 0));
  const auto& sales = GamePlay::SalesTotals::Of(e);
  report.Set("customersServed", sales.customersServed);
  report.Set("revenue", std::round(sales.revenue * 100) / 100);
  int64_t inside = 0;
  // Null entries are skipped as for trash, so only customers that still exist are counted.
  if (GamePlay::MyStore* store = gm->store.get())
    for (const auto& c : store->currentCustomers)
      if (c) ++inside;
  report.Set("customersInStore", inside);
  const auto* delivery = GamePlay::DeliveryManager::instance();
  report.Set("deliveriesPending", static_cast<int64_t>(delivery ? delivery->listDeliveryItems.size() : 0));
  const auto& progress = MainUI::ProgressTotals::Of(e);
  report.Set("levelUps", progress.levelUps);
  report.Set("daysCompleted", progress.daysCompleted);
  // Holds one number per entry in the order of the progress totals, so the position in the array
  // is what tells the days apart.
  engine::Json byDay = engine::Json::MakeArray();
  for (const int64_t served : progress.customersByDay) byDay.Push(engine::Json(served));
  report.Set("customersByDay", std::move(byDay));
  report.Set("taxPaid", std::round(progress.taxPaid * 100) / 100);
  report.Set("licencesOwned", static_cast<int64_t>(user.storeLicense.size()));
  const auto* cashiers = gm->businessController.get();
  report.Set("cashiersWorking", static_cast<int64_t>(cashiers ? cashiers->CashiersWorking() : 0));
  report.Set("tutorialStep", static_cast<int64_t>(TutorialManager::currentStep()));
  const TutorialManager* tutorial = gm->tutorialManager.get();
  // Without a completion time an empty Json value is stored in place of 0, so an unfinished
  // tutorial cannot be read as one finished instantly. A time of 83.45678 is reported as 83.457.
  if (tutorial && tutorial->secondsToComplete)
    report.Set("tutorialSecondsToComplete", std::round(*tutorial->secondsToComplete * 1000) / 1000);
  else
    report.Set("tutorialSecondsToComplete", engine::Json());
  const auto purchases = Tern_Library::IAP::IAPManager::totals();
  engine::Json bought = engine::Json::MakeObject();
  bought.Set("completed", static_cast<int64_t>(purchases.completed));
  bought.Set("pending", static_cast<int64_t>(purchases.pending));
  bought.Set("granted", static_cast<int64_t>(purchases.granted));
  report.Set("purchases", std::move(bought));
  // Keyed by event name, with just the names the counter holds, so a reader has to accept that a
  // name may be absent.
  engine::Json events = engine::Json::MakeObject();
  for (const auto& [name, count] : Tern_Library::NET::FirebaseEvent::EventCounts())
    events.Set(name, static_cast<int64_t>(count));
  report.Set("events", std::move(events));
  FillAuditReport(e, report);
}

// The coordinator's presence decides the answer, not the saved record, so a caller can tell no
// running game from a game with 0 completed days.
std::optional<int> CompletedDays(engine::Engine&) {
  if (!GameManager::instance) return std::nullopt;
  return PlayerDataPref::endDayData().passDay;
}

}  // namespace Game::Scripts
