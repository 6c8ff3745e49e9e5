// The grocer program itself: flags, a headless run and its report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"
#include "tests/support/EngineTest.h"

namespace {

const std::string kGrocer = std::string(GROCER_BINARY_DIR) + "/apps/grocer/grocer";

int RunGrocer(const std::string& args) {
  const int status = std::system((kGrocer + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRunTest, RunsForTheGivenGameTimeAndWritesTheReport) {
  grocer::testing::TempDir dir;
  const auto report = dir.path() / "r.json";
  ASSERT_EQ(RunGrocer("--headless --seconds 10 --seed 3 --data-dir " + (dir.path() / "data").string() + " --report " +
                      report.string()),
            0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  auto json = engine::Json::Parse(text.str());
  ASSERT_TRUE(json) << text.str();
  EXPECT_EQ(json->Find("frames")->AsInt(), 600);
  EXPECT_NEAR(json->Find("gameSeconds")->AsNumber(), 10, 1e-6);
  EXPECT_TRUE(json->Find("wallSeconds")->isNumber());
  ASSERT_TRUE(json->Find("errors")->isArray());
  EXPECT_EQ(json->Find("errors")->size(), 0u) << text.str();
}

TEST(HeadlessRunTest, BadFlagsPrintUsageAndExitWithTwo) {
  for (const char* args : {"--no-such-flag", "--seconds", "--seconds -1", "--seed abc", "--days x"})
    EXPECT_EQ(RunGrocer(args), 2) << args;
  EXPECT_EQ(RunGrocer("--help"), 0);
}

}  // namespace
