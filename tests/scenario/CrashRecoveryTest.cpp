// The game killed at random moments of play and of saving (SIGKILL, as a crash or a flat battery
// would), restarted each time on the same data folder. Every save must open, hold exactly one
// whole save (the last one begun, or the one before when the kill fell inside its commit: no mix
// of records from two saves), keep the money of that save, and be at most a minute of play old.
// A last run plays on from the survivor and its books must balance. GROCER_CRASH_KILLS sets the
// number of kills (scripts/crash-test runs 1,000).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/app/Time.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "tests/support/EngineTest.h"

namespace {

const std::string kGrocer = std::string(GROCER_BINARY_DIR) + "/apps/grocer/grocer";
const std::vector<std::string_view> kSavedKeys = {"SaveCardBoard", "IsX2Time",      "CurrentX2Time", "DeliveryData",
                                                  "userData",      "LevelProperty", "TimeProperty",  "EndDayData",
                                                  "TrashData",     "ShelfData",     "CashierData"};

struct Save {
  double playSeconds = 0;
  uint64_t digest = 0;
  double money = 0;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole saves a run began, from its log: "saving the game at <s> s of play: digest <hex>,
// money <m>".
std::vector<Save> SavesIn(const std::string& log) {
  static constexpr std::string_view kAt = "saving the game at ";
  std::vector<Save> saves;
  for (size_t at = log.find(kAt); at != std::string::npos; at = log.find(kAt, at + 1)) {
    const size_t end = log.find('\n', at);
    if (end == std::string::npos) break;  // a line still being written
    Save save;
    char digest[17] = {};
    if (std::sscanf(log.c_str() + at + kAt.size(), "%lf s of play: digest %16[0-9a-f], money %lf", &save.playSeconds,
                    digest, &save.money) != 3)
      continue;
    save.digest = std::stoull(digest, nullptr, 16);
    saves.push_back(save);
  }
  return saves;
}

pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& log,
                const std::filesystem::path& state) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    dup2(fd, STDOUT_FILENO);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(kGrocer.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kGrocer.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

int Kills() {
  const char* n = std::getenv("GROCER_CRASH_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 40;
}

TEST(CrashRecoveryTest, EveryKillLeavesOneWholeRecentSave) {
  grocer::testing::TempDir dir;
  const auto data = dir.path() / "data";
  const auto state = dir.path() / "state";
  const auto logFile = dir.path() / "run.log";
  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> wait(50, 1500);
  std::optional<uint64_t> survivor;
  int midSave = 0, kills = Kills();
  for (int k = 0; k < kills; ++k) {
    const pid_t game = StartGame(
        {"--headless", "--autoplay", "--seconds", "1e9", "--seed", std::to_string(k + 1), "--data-dir", data.string()},
        logFile, state);
    if (k % 2 == 1) {
      // Right as a save begins: the kill lands inside the commit or just after it.
      const auto before = std::chrono::steady_clock::now();
      while (SavesIn(ReadFile(logFile)).empty() && std::chrono::steady_clock::now() - before < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++midSave;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
    }
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << " came after the game ended: " << ReadFile(logFile);

    const std::string log = ReadFile(logFile);
    const std::vector<Save> saves = SavesIn(log);
    // At most a minute of play between two saves, from the start of play on: before it, the
    // boot's splash (5 s offline) and its transition.
    constexpr double kBootSeconds = 6;
    double previous = kBootSeconds;
    for (const Save& s : saves) {
      EXPECT_LE(s.playSeconds - previous, engine::Time{}.maximumDeltaTime() + 60.05) << "kill " << k;
      previous = s.playSeconds;
    }
    auto backend = std::make_unique<engine::SqlitePrefBackend>(data / "prefs.sqlite3");
    ASSERT_EQ(backend->recovery(), engine::PrefRecovery::None) << "kill " << k << ": the save did not open";
    engine::PrefStore store(std::move(backend));
    const uint64_t digest = store.Digest(kSavedKeys);
    // The last save begun, or the one before it (or the one the run started from).
    std::vector<Save> allowed(saves.end() - std::min<ptrdiff_t>(2, static_cast<ptrdiff_t>(saves.size())), saves.end());
    bool found = saves.size() < 2 && survivor && *survivor == digest;
    for (const Save& s : allowed)
      if (s.digest == digest) {
        found = true;
        const auto user = engine::Json::Parse(store.GetString("userData"));
        ASSERT_TRUE(user) << "kill " << k;
        EXPECT_NEAR(user->Find("money")->AsNumber(), s.money, 0.006) << "kill " << k << ": the books of that save";
      }
    if (!survivor && saves.size() < 2) found = true;  // killed during the first boot
    EXPECT_TRUE(found) << "kill " << k << ": the stored records are not one of the last saves (" << saves.size()
                       << " begun)";
    if (HasFailure()) break;
    survivor = digest;
  }
  EXPECT_GT(midSave, 0);
  // The survivor plays on and its books balance.
  const auto report = dir.path() / "r.json";
  const pid_t last = StartGame(
      {"--headless", "--autoplay", "--seconds", "600", "--data-dir", data.string(), "--report", report.string()},
      logFile, state);
  int status = 0;
  waitpid(last, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(logFile);
  const auto json = engine::Json::Parse(ReadFile(report));
  ASSERT_TRUE(json);
  const engine::Json* audit = json->Find("audit");
  ASSERT_TRUE(audit);
  EXPECT_TRUE(audit->Find("moneyBalances")->AsBool()) << audit->Dump();
  EXPECT_TRUE(audit->Find("unitsBalance")->AsBool()) << audit->Dump();
}

}  // namespace
