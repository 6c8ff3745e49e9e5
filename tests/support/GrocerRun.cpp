/*
 * Runs the game binary through the shell, collects its output in a scratch file and turns the
 * result into a GrocerRun. Each run's description also goes to a gtest listener, which prints the
 * kept ones when the current test fails and drops them when it ends.
 */
#include "tests/support/GrocerRun.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/EngineTest.h"

namespace grocer::testing {

namespace {

// Enough of the end of a run to see its last errors without flooding the test log.
constexpr size_t kKeptOutputBytes = 8000;

// A file that can't be opened yields an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Prints the output of every run a failed test made, whatever assertion failed.
class RunOutputPrinter : public ::testing::EmptyTestEventListener {
 public:
  static RunOutputPrinter& Installed() {
    // Registered once, on the first run; if that is mid-test, the listener misses the test's start
    // event but still gets its end.
    static RunOutputPrinter* printer = [] {
      auto* p = new RunOutputPrinter;  // owned by gtest's listener list from here on
      ::testing::UnitTest::GetInstance()->listeners().Append(p);
      return p;
    }();
    return *printer;
  }
  void Keep(std::string description) { runs_.push_back(std::move(description)); }

 private:
  void OnTestStart(const ::testing::TestInfo&) override { runs_.clear(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result() && info.result()->Failed())
      for (const auto& run : runs_) std::printf("%s\n", run.c_str());
    runs_.clear();
  }
  std::vector<std::string> runs_;
};

}  // namespace

std::string GrocerRun::Describe() const {
  return "grocer exited with status " + std::to_string(status) + "; its output:\n" + output;
}

GrocerRun RunGrocer(const std::string& args, const std::filesystem::path& report) {
  // Deleted on return, so the log must be read before then.
  TempDir scratch;
  const auto log = scratch.path() / "output.txt";
  std::string command = std::string(GROCER_BINARY_DIR) + "/apps/grocer/grocer " + args;
  if (!report.empty()) command += " --report '" + report.string() + "'";
  // Stdout is redirected first, so that 2>&1 sends stderr to the same file.
  command += " >'" + log.string() + "' 2>&1";
  GrocerRun run;
  const int raw = std::system(command.c_str());
  // The raw value is a wait status, not an exit code; without a normal exit, status keeps its -1.
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.output = ReadFile(log);
  // Of 10000 bytes the first 2000 are dropped; exactly 8000 stay whole.
  if (run.output.size() > kKeptOutputBytes)
    run.output = "...\n" + run.output.substr(run.output.size() - kKeptOutputBytes);
  if (!report.empty()) run.report = engine::Json::Parse(ReadFile(report));
  RunOutputPrinter::Installed().Keep("$ grocer " + args + "\n" + run.Describe());
  return run;
}

}  // namespace grocer::testing
