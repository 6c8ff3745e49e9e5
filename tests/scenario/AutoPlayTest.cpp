// The built-in player end to end, through the grocer program: a fresh install played for whole
// days with the books checked, the same seed giving the same report, a run stopped in the middle
// of a day and started again, and a late-opened store with full shelves closing its day after
// midnight. Each run is its own process, as a player starts the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

namespace {

// Three days take about 15 s in a release build and under 2 minutes under the sanitizers;
// GROCER_AUTOPLAY_DAYS plays more (scripts/autoplay-days plays a month).
int Days() {
  const char* n = std::getenv("GROCER_AUTOPLAY_DAYS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 3;
}

// Litter a store that is kept clean may have on its floor at any moment: a little more than the
// clutter that empties the clean-store gauge.
constexpr int kMostLitter = 20;

std::optional<engine::Json> RunGrocer(const std::string& args, const std::filesystem::path& report) {
  auto run = grocer::testing::RunGrocer("--headless " + args, report);
  if (run.status != 0) return std::nullopt;
  return run.report;
}

double Number(const engine::Json& report, const std::string& path) {
  const engine::Json* at = &report;
  std::string rest = path;
  while (at) {
    const size_t dot = rest.find('.');
    at = at->Find(rest.substr(0, dot));
    if (dot == std::string::npos) break;
    rest = rest.substr(dot + 1);
  }
  return at && at->isNumber() ? at->AsNumber() : -1e9;
}

bool Flag(const engine::Json& report, const std::string& section, const std::string& key) {
  const engine::Json* s = report.Find(section);
  const engine::Json* f = s ? s->Find(key) : nullptr;
  return f && f->isBool() && f->AsBool();
}

bool WallClock(const std::string& key) {
  return key.find("wall") != std::string::npos || key == "fps" || key == "frameMsP50" || key == "frameMsP99" ||
         key == "peakMemoryMB";
}

/// The report without its wall-clock fields, at every depth.
engine::Json WithoutWallClock(const engine::Json& j) {
  if (!j.isObject()) return j;
  engine::Json out = engine::Json::MakeObject();
  for (const auto& [key, value] : j.members())
    if (!WallClock(key)) out.Set(key, WithoutWallClock(value));
  return out;
}

TEST(AutoPlayTest, FreshInstallPlaysWholeDaysAndTheBooksBalance) {
  const int days = Days();
  grocer::testing::TempDir dir;
  auto report =
      RunGrocer("--autoplay --days " + std::to_string(days) + " --seed 1 --data-dir " + (dir.path() / "data").string(),
                dir.path() / "r.json");
  ASSERT_TRUE(report);
  const std::string text = report->Dump(2);
  EXPECT_EQ(report->Find("errors")->size(), 0u) << text;
  EXPECT_EQ(Number(*report, "daysCompleted"), days) << text;
  EXPECT_EQ(Number(*report, "day"), days) << text;
  EXPECT_GT(Number(*report, "customersServed"), 20 * days) << text;
  // Customers come on every day, the tutorial's first one too.
  const engine::Json* byDay = report->Find("customersByDay");
  ASSERT_TRUE(byDay && byDay->isArray()) << text;
  ASSERT_EQ(byDay->size(), static_cast<size_t>(days)) << text;
  for (const engine::Json& day : byDay->items()) EXPECT_GT(day.AsNumber(), 10) << "customers every day: " << text;
  EXPECT_GT(Number(*report, "autoplay.salesByCard"), 0) << text;
  EXPECT_GT(Number(*report, "autoplay.salesByCash"), 0) << text;
  EXPECT_GT(Number(*report, "autoplay.orders"), 0) << text;
  EXPECT_GT(Number(*report, "levelUps"), 0) << text;
  EXPECT_EQ(Number(*report, "autoplay.actions.endDay"), days) << text;
  EXPECT_GE(Number(*report, "licencesOwned"), 2) << text;
  EXPECT_GE(Number(*report, "autoplay.actions.hireCashier"), 1) << "the store grows a cashier: " << text;
  EXPECT_LE(Number(*report, "trash"), kMostLitter) << "the store is kept clean: " << text;
  EXPECT_TRUE(Flag(*report, "audit", "moneyBalances")) << text;
  EXPECT_TRUE(Flag(*report, "audit", "unitsBalance")) << text;
  EXPECT_GT(Number(*report, "audit.unitsSold"), 0) << text;
  EXPECT_NEAR(Number(*report, "audit.moneyEnd"), Number(*report, "money"), 0.005) << text;
  // Boxes still holding units are kept, not thrown away: only the game's own expiries discard.
  EXPECT_GT(Number(*report, "audit.unitsInStore"), 0) << text;
  // The built-in player has no money of the real world: it never buys.
  for (const char* count : {"purchases.completed", "purchases.pending", "purchases.granted"})
    EXPECT_EQ(Number(*report, count), 0) << count << ": " << text;
}

TEST(AutoPlayTest, SameSeedGivesTheSameReport) {
  grocer::testing::TempDir dir;
  std::optional<engine::Json> reports[2];
  for (int i = 0; i < 2; ++i) {
    const auto run = dir.path() / std::to_string(i);
    reports[i] = RunGrocer("--autoplay --seconds 300 --seed 7 --data-dir " + (run / "data").string(), run / "r.json");
    ASSERT_TRUE(reports[i]);
  }
  EXPECT_GT(Number(*reports[0], "customersServed"), 0) << reports[0]->Dump(2);
  EXPECT_EQ(WithoutWallClock(*reports[0]).Dump(2), WithoutWallClock(*reports[1]).Dump(2));
}

TEST(AutoPlayTest, RunStoppedMidDayResumesWithTheSameStore) {
  grocer::testing::TempDir dir;
  const std::string data = " --skip-boot --data-dir " + (dir.path() / "data").string();
  {
    // A player past the tutorial, so that the first evening comes at the same time.
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = dir.path() / "data";
    engine::Engine e(options);
    e.prefs().SetInt("PlayerTutorialStep", 24);
    ASSERT_TRUE(e.prefs().Flush());
  }
  // Stopped in the evening of the first day with boxes on the floor and customers inside.
  auto stopped = RunGrocer("--autoplay --seconds 680 --seed 1" + data, dir.path() / "stopped.json");
  ASSERT_TRUE(stopped);
  ASSERT_GT(Number(*stopped, "hour"), 12) << stopped->Dump(2);
  ASSERT_LT(Number(*stopped, "hour"), 24) << stopped->Dump(2);
  // Started again without a player for three frames: what was saved is what comes back. The
  // review request that opens a start past level 2 stops the clock; answered already, it stays
  // away, or a reward box would run out on real time while the run waits for three game frames.
  {
    engine::PrefStore prefs(std::make_unique<engine::SqlitePrefBackend>(dir.path() / "data" / "prefs.sqlite3"));
    prefs.SetInt("Reviewed", 0);
    ASSERT_TRUE(prefs.Flush());
  }
  auto restarted = RunGrocer("--seconds 0.05 --seed 1" + data, dir.path() / "restarted.json");
  ASSERT_TRUE(restarted);
  for (const char* key : {"day", "money", "energy", "storeLevel", "storeExp", "shelves", "unitsOnShelves", "boxes",
                          "deliveriesPending", "cashiersWorking", "licencesOwned"})
    EXPECT_EQ(Number(*restarted, key), Number(*stopped, key)) << key;
  EXPECT_NEAR(Number(*restarted, "hour"), Number(*stopped, "hour"), 1e-3);
  // Units with the customers who were inside go back to the shelves' books, not into thin air:
  // every unit restored is one the first run still had in the store.
  EXPECT_EQ(Number(*restarted, "audit.unitsRestored"), Number(*restarted, "audit.unitsInStore"));
  EXPECT_TRUE(Flag(*restarted, "audit", "unitsBalance"));

  // The player picks up where the save left off: loose boxes, a day under way.
  auto resumed = RunGrocer("--autoplay --seconds 400 --seed 1" + data, dir.path() / "resumed.json");
  ASSERT_TRUE(resumed);
  const std::string text = resumed->Dump(2);
  EXPECT_EQ(resumed->Find("errors")->size(), 0u) << text;
  EXPECT_DOUBLE_EQ(Number(*resumed, "audit.moneyStart"), Number(*stopped, "money")) << text;
  EXPECT_GT(Number(*resumed, "customersServed"), 0) << text;
  EXPECT_GT(Number(*resumed, "autoplay.actions.place"), 0) << text;
  EXPECT_EQ(Number(*resumed, "autoplay.actions.endDay"), 1) << text;
  EXPECT_TRUE(Flag(*resumed, "audit", "moneyBalances")) << text;
  EXPECT_TRUE(Flag(*resumed, "audit", "unitsBalance")) << text;
}

TEST(AutoPlayTest, FullStoreOpenedAtSixInTheEveningEndsTheDayAfterMidnight) {
  grocer::testing::TempDir dir;
  const auto data = dir.path() / "data";
  {
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = data;
    engine::Engine e(options);
    auto& prefs = e.prefs();
    prefs.SetInt("PlayerTutorialStep", 24);
    prefs.SetString("EndDayData", R"({"passDay":0,"time":18,"totalCustomers":0,"totalSpending":0,"totalRev":0})");
    // The two shelves of a new store, every slot full and priced at the market.
    prefs.SetString(
        "ShelfData",
        R"({"list": [{"id": 1, "itemName": ["BottledWater", "PotatoChips", "CannedBeans", "Spaghetti"],)"
        R"( "itemNumber": [36, 20, 36, 32], "tagPrice": [0.85, 1.49, 1.19, 1.39],)"
        R"( "position": {"x": 2, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0},)"
        R"({"id": 2, "itemName": ["TomatoSoup", "BottledWater", "PotatoChips", "CannedBeans"],)"
        R"( "itemNumber": [36, 36, 20, 36], "tagPrice": [1.29, 0.85, 1.49, 1.19],)"
        R"( "position": {"x": 5, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0}]})");
    prefs.SetInt("ShelfCount", 2);
    ASSERT_TRUE(prefs.Flush());
  }
  auto report = RunGrocer("--autoplay --skip-boot --days 1 --seconds 900 --seed 4 --data-dir " + data.string(),
                          dir.path() / "r.json");
  ASSERT_TRUE(report);
  const std::string text = report->Dump(2);
  EXPECT_EQ(report->Find("errors")->size(), 0u) << text;
  ASSERT_GT(Number(*report, "audit.unitsRestored"), 200) << "the shelves were not restored full: " << text;
  EXPECT_EQ(Number(*report, "daysCompleted"), 1) << text;
  EXPECT_EQ(Number(*report, "day"), 1) << text;
  // Six hours of the day clock at 0.02 hours a second, and a little for the last customers.
  EXPECT_GT(Number(*report, "gameSeconds"), 300) << text;
  EXPECT_LT(Number(*report, "gameSeconds"), 420) << text;
  EXPECT_GT(Number(*report, "customersServed"), 0) << text;
  EXPECT_EQ(Number(*report, "autoplay.orders"), 0) << "full shelves need no order: " << text;
  EXPECT_TRUE(Flag(*report, "audit", "moneyBalances")) << text;
  EXPECT_TRUE(Flag(*report, "audit", "unitsBalance")) << text;
}

}  // namespace
