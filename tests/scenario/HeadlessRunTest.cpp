// The grocer program itself: flags, a headless run and its report.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

namespace {

using grocer::testing::RunGrocer;

TEST(HeadlessRunTest, RunsForTheGivenGameTimeAndWritesTheReport) {
  grocer::testing::TempDir dir;
  const auto report = dir.path() / "r.json";
  const auto run = RunGrocer("--headless --seconds 10 --seed 3 --data-dir " + (dir.path() / "data").string(), report);
  ASSERT_EQ(run.status, 0);
  const auto& json = run.report;
  ASSERT_TRUE(json);
  // The count is exact because headless time moves in fixed steps: 10 s at 60 frames a second make
  // 600 frames. Wall time depends on the machine, so only its type is checked.
  EXPECT_EQ(json->Find("frames")->AsInt(), 600);
  EXPECT_NEAR(json->Find("gameSeconds")->AsNumber(), 10, 1e-6);
  EXPECT_TRUE(json->Find("wallSeconds")->isNumber());
  ASSERT_TRUE(json->Find("errors")->isArray());
  EXPECT_EQ(json->Find("errors")->size(), 0u);
}

TEST(HeadlessRunTest, BadFlagsPrintUsageAndExitWithTwo) {
  // In turn: an unknown flag, a flag without its value, a negative time, and text where a number
  // belongs. Only the exit status is compared, not the printed text.
  for (const char* args : {"--no-such-flag", "--seconds", "--seconds -1", "--seed abc", "--days x"})
    EXPECT_EQ(RunGrocer(args).status, 2) << args;
  EXPECT_EQ(RunGrocer("--help").status, 0);
}

}  // namespace
