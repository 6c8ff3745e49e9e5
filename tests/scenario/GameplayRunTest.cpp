// The headless game on a fresh data folder: it starts in the gameplay scene, runs 10 game
// seconds, saves on quitting and reports the store; a second run reads the save back unchanged.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

namespace {

// Runs the game as its own process for 10 game seconds and hands back its report. A non-zero exit
// gives an empty result, so the caller's ASSERT_TRUE stops the test before any field is looked up.
std::optional<engine::Json> RunGame(const std::filesystem::path& data, const std::filesystem::path& report) {
  auto run = grocer::testing::RunGrocer("--headless --seconds 10 --data-dir " + data.string(), report);
  if (run.status != 0) return std::nullopt;
  return run.report;
}

// Reads the save through a fresh engine opened on the same folder, so it must be called only after
// the game process has ended. A missing key comes back as "<absent>" or -1, which keeps it
// distinct from a key saved empty or as zero. The engine is local and is gone before the next run
// starts.
std::map<std::string, std::string> Saved(const std::filesystem::path& data) {
  auto options = grocer::testing::TestEngineOptions();
  options.dataDir = data;
  engine::Engine e(options);
  std::map<std::string, std::string> out;
  for (const char* key : {"userData", "ShelfData", "EndDayData", "SaveCardBoard", "TrashData", "CashierData"})
    out[key] = e.prefs().GetString(key, "<absent>");
  out["ShelfCount"] = std::to_string(e.prefs().GetInt("ShelfCount", -1));
  return out;
}

TEST(GameplayRunTest, FreshRunReportsTheStoreAndASecondRunReadsItBack) {
  grocer::testing::TempDir dir;
  const auto data = dir.path() / "data";
  auto first = RunGame(data, dir.path() / "r1.json");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Find("errors")->size(), 0u) << first->Dump(2);
  // Checked after both runs. The hour is still 8 after 10 game seconds, and the second run must
  // report the same 8.
  const std::pair<const char*, double> expected[] = {
      {"day", 0},      {"hour", 8},    {"money", 40},         {"energy", 100}, {"storeLevel", 1},
      {"storeExp", 0}, {"shelves", 2}, {"unitsOnShelves", 0}, {"boxes", 0},    {"trash", 0}};
  for (const auto& [key, value] : expected) {
    const engine::Json* field = first->Find(key);
    ASSERT_TRUE(field && field->isNumber()) << key;
    EXPECT_DOUBLE_EQ(field->AsNumber(), value) << key;
  }
  for (const char* key : {"unitsPlaced", "furnitureMoves"}) {
    const engine::Json* field = first->Find(key);
    ASSERT_TRUE(field && field->isNumber()) << key;
    EXPECT_EQ(field->AsNumber(), 0) << key << ": nothing done by a run without a player";
  }
  const auto saved = Saved(data);
  // Compared as text, so field order and number format count too: money must read 40.0 and energy
  // 100.
  EXPECT_EQ(saved.at("userData"),
            R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201}],"storeLevel":1,)"
            R"("storeExp":0,"totalExp":0,"money":40.0,"energy":100,"day":1,"USER_TYPE":"free"})");
  EXPECT_EQ(saved.at("EndDayData"),
            R"({"passDay":0,"time":8.0,"totalCustomers":0,"totalSpending":0.0,"totalRev":0.0})");
  EXPECT_EQ(saved.at("ShelfCount"), "2");

  auto second = RunGame(data, dir.path() / "r2.json");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Find("errors")->size(), 0u) << second->Dump(2);
  for (const auto& [key, value] : expected) EXPECT_DOUBLE_EQ(second->Find(key)->AsNumber(), value) << key;
  // Also covers the keys not spelled out above, such as ShelfData and TrashData: whatever the
  // first run left there, even nothing, must be the same after the second.
  EXPECT_EQ(Saved(data), saved);
}

}  // namespace
