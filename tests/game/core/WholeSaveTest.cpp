// The whole save as one commit: every record in one transaction, an autosave within each minute
// of play, a save that cannot be written told to the player and tried again, and a store lost on
// the device brought back from the backup kept at the end of a day.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;

namespace {

class WholeSaveTest : public grocer::testing::GameplayTest {
 protected:
  engine::MemoryPrefBackend& memory() { return static_cast<engine::MemoryPrefBackend&>(engine->prefs().backend()); }
  bool Told(const std::string& key) {
    for (const auto& m : MainUI::UIController::Instance()->recentMessages)
      if (m.key == key) return true;
    return false;
  }
};

TEST_F(WholeSaveTest, EveryRecordOfASaveIsWrittenInOneCommit) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  memory().stored.clear();
  const int before = memory().commits;
  ASSERT_TRUE(gm().SaveGame());
  EXPECT_EQ(memory().commits, before + 1);
  for (const char* key : {"SaveCardBoard", "IsX2Time", "CurrentX2Time", "DeliveryData", "userData", "LevelProperty",
                          "TimeProperty", "EndDayData", "TrashData", "ShelfData", "CashierData"})
    EXPECT_TRUE(memory().stored.count(key)) << key;
}

TEST_F(WholeSaveTest, PlayIsSavedAtLeastOnceAMinute) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  memory().stored.clear();
  PlayerDataPref::userData().money = 123;
  engine->StepSeconds(59);
  EXPECT_FALSE(memory().stored.count("userData")) << "no save yet";
  engine->StepSeconds(1.1);
  ASSERT_TRUE(memory().stored.count("userData"));
  EXPECT_NE(std::get<std::string>(memory().stored.at("userData")).find("\"money\":123.0"), std::string::npos);
  // A panel that stops the game clock does not stop the autosave.
  memory().stored.clear();
  engine->time().SetTimeScale(0);
  for (int i = 0; i < 61 * 60; ++i) Step();
  EXPECT_TRUE(memory().stored.count("userData"));
}

// Holds the file's write lock from a connection of its own, as another program would.
struct OtherWriter {
  explicit OtherWriter(const std::filesystem::path& file) {
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~OtherWriter() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
};

TEST_F(WholeSaveTest, ASaveThatCannotBeWrittenIsToldAndTriedAgain) {
  grocer::testing::TempDir dir;
  StartOn(dir.path());
  PlayerDataPref::userData().money = 77;
  {
    OtherWriter other(dir.path() / "prefs.sqlite3");
    EXPECT_FALSE(gm().SaveGame());
    EXPECT_TRUE(Told("_saveFailed"));
    MainUI::UIController::Instance()->recentMessages.clear();
    engine->StepSeconds(10.1);
    EXPECT_TRUE(Told("_saveFailed")) << "tried again within seconds, and told again";
  }
  engine->StepSeconds(10.1);
  EXPECT_TRUE(Told("_saveWorksAgain"));
  EXPECT_FALSE(engine->prefs().writeFailing());
  engine.reset();
  engine::SqlitePrefBackend disk(dir.path() / "prefs.sqlite3");
  EXPECT_NE(std::get<std::string>(disk.LoadAll().at("userData")).find("\"money\":77.0"), std::string::npos);
}

TEST_F(WholeSaveTest, ALostStoreComesBackFromTheLastDaysBackupAndThePlayerIsTold) {
  grocer::testing::TempDir dir;
  StartOn(dir.path());
  PlayerDataPref::userData().money = 55;
  gm().OnEndDay();
  const auto backup = dir.path() / "prefs.sqlite3.backup-1";
  ASSERT_TRUE(std::filesystem::exists(backup)) << "the end of a day keeps a backup";
  PlayerDataPref::userData().money = 99;
  QuitEngine();
  // The device loses the file: it is garbage now.
  std::ofstream(dir.path() / "prefs.sqlite3", std::ios::trunc) << "lost";
  std::filesystem::remove(dir.path() / "prefs.sqlite3-wal");
  StartOn(dir.path());
  EXPECT_FLOAT_EQ(PlayerDataPref::userData().money, 55);
  EXPECT_EQ(PlayerDataPref::endDayData().passDay, 1);
  EXPECT_TRUE(Told("_saveRestoredFromBackup"));
}

}  // namespace
