// The grocer program as a desktop program: its version, one game per data folder, a report that
// cannot be written, no home or working folder, and a crash that leaves a log the next start
// points to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/EngineTest.h"

namespace {

const std::string kGrocer = std::string(GROCER_BINARY_DIR) + "/apps/grocer/grocer";

struct Outcome {
  int status = -1;
  std::string output;
};

// Runs grocer with `args` through the shell (the test's own fixed text), output captured.
Outcome Grocer(const std::string& args, const std::string& env = "", const std::filesystem::path& program = kGrocer) {
  grocer::testing::TempDir out;
  const auto file = out.path() / "out.txt";
  const int status = std::system((env + " " + program.string() + " " + args + " >" + file.string() + " 2>&1").c_str());
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(DesktopProgramTest, SaysItsVersion) {
  const Outcome run = Grocer("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("grocer ") + GROCER_VERSION + "\n");
}

TEST(DesktopProgramTest, ASecondGameOnTheSameDataFolderSaysWhoHoldsItAndExitsWithTwo) {
  grocer::testing::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const pid_t first = fork();
  if (first == 0) {
    execl(kGrocer.c_str(), kGrocer.c_str(), "--headless", "--seconds", "1000000", "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Waits until the first game has taken the folder.
  for (int i = 0; i < 200 && !std::filesystem::exists(dir.path() / "data" / "prefs.sqlite3"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Outcome second = Grocer("--headless --seconds 1 --data-dir " + data);
  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(second.status, 2) << second.output;
  EXPECT_NE(second.output.find("process " + std::to_string(first)), std::string::npos) << second.output;
  EXPECT_EQ(Grocer("--headless --seconds 1 --data-dir " + data).status, 0) << "free again once it quit";
}

TEST(DesktopProgramTest, AReportThatCannotBeWrittenExitsWithOne) {
  grocer::testing::TempDir dir;
  EXPECT_EQ(Grocer("--headless --seconds 1 --data-dir " + dir.path().string() + " --report /dev/full").status, 1);
}

TEST(DesktopProgramTest, StartsWithoutHomeXdgOrAWorkingFolder) {
  grocer::testing::TempDir dir;
  const auto gone = dir.path() / "gone";
  std::filesystem::create_directories(gone);
  const Outcome run = Grocer("--headless --seconds 1 --data-dir " + (dir.path() / "data").string(),
                             "cd " + gone.string() + " && rmdir " + gone.string() +
                                 " && env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(DesktopProgramTest, InstallsWithItsAssetsLauncherIconAndMetadata) {
  grocer::testing::TempDir dir;
  const auto prefix = dir.path() / "usr";
  ASSERT_EQ(
      std::system(("cmake --install " + std::string(GROCER_BINARY_DIR) + " --prefix " + prefix.string() + " >/dev/null")
                      .c_str()),
      0);
  for (const char* file :
       {"bin/grocer", "share/grocer/assets/scenes", "share/applications/com.example.Grocer.desktop",
        "share/icons/hicolor/scalable/apps/com.example.Grocer.svg", "share/metainfo/com.example.Grocer.metainfo.xml"})
    EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;
  // The installed game plays from the assets installed beside it.
  const Outcome run =
      Grocer("--headless --seconds 1 --data-dir " + (dir.path() / "data").string(), "", prefix / "bin/grocer");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("assets from " + (prefix / "share/grocer/assets").string()), std::string::npos)
      << run.output;
}

// Starts the game, ends it with SIGSEGV on its main thread once its save exists and returns the crash log it left.
std::filesystem::path CrashTheGame(const std::string& data, const std::filesystem::path& state) {
  const pid_t game = fork();
  if (game == 0) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    execl(kGrocer.c_str(), kGrocer.c_str(), "--headless", "--seconds", "1000000", "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && !std::filesystem::exists(std::filesystem::path(data) / "prefs.sqlite3"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // To the main thread, as a fault of its own would be: a process-wide signal may land on any
  // thread, a fresh one with no frames of the game at all.
  syscall(SYS_tgkill, game, game, SIGSEGV);
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the signal still ends the process";
  std::filesystem::path log;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(state / "grocer", ec))
    if (entry.path().filename().string().rfind("crash-", 0) == 0 && entry.path() > log) log = entry.path();
  return log;
}

TEST(DesktopProgramTest, ACrashLeavesALogTheNextStartPointsTo) {
  grocer::testing::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::filesystem::path state = dir.path() / "state";
  // The signal lands wherever the game is, inside malloc at times: each crash must still end by
  // its own signal with a symbolised log.
  std::filesystem::path log;
  for (int crash = 0; crash < 3; ++crash) {
    // A fresh data folder each time: the wait for its save is the wait for the game to run.
    std::filesystem::remove_all(data);
    if (!log.empty()) std::filesystem::remove(log);
    log = CrashTheGame(data, state);
    ASSERT_FALSE(log.empty());
    std::ifstream in(log);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    EXPECT_NE(text.find("signal 11 (SEGV)"), std::string::npos) << text;
    EXPECT_NE(text.find("raw frames:"), std::string::npos) << text;
    EXPECT_NE(text.find("main.cpp:"), std::string::npos) << "symbolised to files and lines: " << text;
  }
  const Outcome next = Grocer("--headless --seconds 1 --data-dir " + data, "XDG_STATE_HOME=" + state.string());
  EXPECT_NE(next.output.find(log.string()), std::string::npos) << next.output;
  EXPECT_EQ(
      Grocer("--headless --seconds 1 --data-dir " + data, "XDG_STATE_HOME=" + state.string()).output.find("crashed"),
      std::string::npos)
      << "told once";
}

}  // namespace
