// The run report of the headless game carries the sales of the whole run, the customers inside
// and the deliveries still on their way.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

namespace {

TEST(CustomerReportTest, TheReportCountsSalesCustomersAndDeliveries) {
  grocer::testing::TempDir dir;
  const auto report = dir.path() / "r.json";
  {
    // A saved order of spaghetti with 20 s to go.
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = dir.path() / "data";
    engine::Engine seed(options);
    seed.prefs().SetString("DeliveryData",
                           R"({"currentTime":20,"cardItems":[{"item":{"instanceID":1004},"count":1}]})");
    seed.prefs().SetInt("PlayerTutorialStep", 24);
    seed.prefs().Flush();
  }
  const auto run = grocer::testing::RunGrocer(
      "--headless --skip-boot --seconds 5 --data-dir " + (dir.path() / "data").string(), report);
  ASSERT_EQ(run.status, 0);
  const auto& json = run.report;
  ASSERT_TRUE(json);
  for (const char* key : {"customersServed", "customersInStore"}) {
    const engine::Json* v = json->Find(key);
    ASSERT_TRUE(v && v->isNumber()) << key;
    EXPECT_EQ(v->AsInt(), 0) << key << ": the store is closed at start";
  }
  ASSERT_TRUE(json->Find("deliveriesPending"));
  EXPECT_EQ(json->Find("deliveriesPending")->AsInt(), 1) << "the saved order is still on its way";
  ASSERT_TRUE(json->Find("revenue") && json->Find("revenue")->isNumber());
  EXPECT_EQ(json->Find("revenue")->AsNumber(), 0);
}

}  // namespace
