// The SQLite store under faults: a transaction of many flushes is one commit, the journal is a
// write-ahead log, backups are checked copies kept three deep, an unreadable file gives way to
// the newest good backup, and a file another program holds is waited for, never moved aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;
using grocer::testing::TempDir;

namespace {

// Counts the commits that reach it.
class CountingBackend final : public PrefBackend {
 public:
  // The store owns the backend, so the count is kept by the test and must outlive the store.
  explicit CountingBackend(int& commits) : commits_(commits) {}
  std::map<std::string, PrefValue, std::less<>> LoadAll() override { return {}; }
  PrefTableRows LoadRows(std::string_view) override { return {}; }
  // It reports success without keeping anything, so the store takes its changes as written and is
  // no longer dirty.
  bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>&, bool, const PrefRows&) override {
    ++commits_;
    return true;
  }

 private:
  int& commits_;
};

// Counts broken databases, not the files moved with them: a name ending in "-wal" is passed over
// because its last letter is not Z. The name cannot be empty when back() is called, since the
// search before it has matched.
int CountAside(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Its journals go with it under the same name and a suffix.
    if (name.find(".corrupt-") != std::string::npos && name.back() == 'Z') ++n;
  }
  return n;
}

// Write-ahead logging is recorded in the database file, so a plain connection opened later still
// reports it. The result is empty when the query gives no row.
std::string JournalMode(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
  std::string mode =
      sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
  // The text belongs to the statement, so it had to be copied into mode before this call.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return mode;
}

// Stores one entry and keeps a backup of it.
void SaveAndBackUp(const std::filesystem::path& file, int value) {
  PrefStore store(std::make_unique<SqlitePrefBackend>(file));
  store.SetInt("day", value);
  // No flush comes first: the entry is still pending when Backup is called, and the tests find it
  // in the copy. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(store.Backup());
}

TEST(SqliteRecoveryTest, ATransactionHoldsEveryFlushUntilItsEnd) {
  int commits = 0;
  PrefStore store(std::make_unique<CountingBackend>(commits));
  {
    PrefTransaction save(store);
    store.SetString("a", "1");
    // True here means that the flush was accepted; the commit count below is still 0.
    EXPECT_TRUE(store.Flush());
    {
      // This one ends without a Commit of its own and writes nothing; the outer transaction
      // decides when the backend is called.
      PrefTransaction inner(store);
      store.SetString("b", "2");
      store.Flush();
    }
    store.SetString("c", "3");
    EXPECT_EQ(commits, 0) << "nothing is written before the outermost transaction ends";
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(commits, 1);
  }
  EXPECT_EQ(commits, 1) << "a committed transaction does not write again when it goes";
  EXPECT_FALSE(store.dirty());
  store.SetString("d", "4");
  store.Flush();
  EXPECT_EQ(commits, 2) << "outside a transaction a flush writes at once";
}

TEST(SqliteRecoveryTest, TheStoreUsesAWriteAheadLog) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  { PrefStore(std::make_unique<SqlitePrefBackend>(file)); }
  EXPECT_EQ(JournalMode(file), "wal");
}

TEST(SqliteRecoveryTest, BackupsKeepTheLastThreeGoodCopies) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  // Each round opens the store, saves and closes it again, so the copies are shifted across
  // separate runs and not inside one store.
  for (int day = 1; day <= 5; ++day) SaveAndBackUp(file, day);
  SqlitePrefBackend live(file);
  for (int n = 1; n <= 3; ++n) {
    SqlitePrefBackend copy(live.BackupPath(n));
    // Backup 1 is the newest: after five days the copies hold 5, 4 and 3, and days 1 and 2 have
    // dropped off the end.
    EXPECT_EQ(std::get<int>(copy.LoadAll().at("day")), 6 - n) << "backup " << n;
  }
  EXPECT_FALSE(std::filesystem::exists(live.BackupPath(4)));
  // The name a new copy has while it is being made must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite3.backup-new"));
}

TEST(SqliteRecoveryTest, AnUnreadableFileGivesWayToTheNewestGoodBackup) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  SaveAndBackUp(file, 1);
  SaveAndBackUp(file, 2);
  SqlitePrefBackend paths(file);
  const auto newest = paths.BackupPath(1);
  // The newest backup is itself damaged: the one before it loads.
  std::ofstream(newest, std::ios::binary | std::ios::trunc) << "not a database";
  // The file keeps a correct 16-byte header, zero byte included, so it is only the content after
  // it that is broken.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string("SQLite format 3\0", 16) << "garbage";
  // A log left beside the file could supply good pages and hide the damage. Removing a file that
  // is not there is no error.
  std::filesystem::remove(dir.path() / "prefs.sqlite3-wal");
  LogCapture log;
  PrefStore store(std::make_unique<SqlitePrefBackend>(file));
  EXPECT_EQ(store.backend().recovery(), PrefRecovery::RestoredFromBackup);
  // Backup 1 held day 2 but is damaged, so the value comes from backup 2, which holds day 1.
  EXPECT_EQ(store.GetInt("day"), 1);
  EXPECT_EQ(CountAside(dir.path()), 1) << "the unreadable file is kept aside";
  EXPECT_TRUE(std::filesystem::exists(newest)) << "a bad backup is left where it was";
  store.SetInt("day", 3);
  EXPECT_TRUE(store.Flush()) << "the restored store takes new saves";
}

TEST(SqliteRecoveryTest, WithoutAGoodBackupAFreshStoreStartsAndSaysSo) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  // No backup was ever made in this folder, so there is nothing to restore.
  std::ofstream(file, std::ios::binary) << "this is not a database at all";
  PrefStore store(std::make_unique<SqlitePrefBackend>(file));
  EXPECT_EQ(store.backend().recovery(), PrefRecovery::StartedFresh);
  EXPECT_EQ(CountAside(dir.path()), 1);
}

// Holds the file's write lock from a connection of its own, as another program would.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) {
    sqlite3_open(file.string().c_str(), &db_);
    // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode
    // keeps them out too. The insert needs the prefs table, so the file must have been saved once
    // before, and its row disappears with the rollback.
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('x','int',1)", nullptr,
                 nullptr, nullptr);
  }
  ~LockHolder() { Release(); }
  // May be called twice, as when the destructor follows an early release: db_ is null by then, and
  // closing a null connection does nothing.
  void Release() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(SqliteRecoveryTest, ALockedFileIsWaitedForAndNeverTakenForABrokenOne) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  SaveAndBackUp(file, 7);
  {
    // Locked for a moment: the open waits and loads the save.
    LockHolder other(file);
    // The lock is held for 400 ms and the open below may wait 5000 ms, so there is ample room on a
    // slow machine.
    std::thread release([&other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      other.Release();
    });
    PrefStore store(std::make_unique<SqlitePrefBackend>(file, std::chrono::milliseconds(5000)));
    // The join must come before other is destroyed, or both threads could release the same
    // connection; a thread still joinable at its destruction would also end the program.
    release.join();
    EXPECT_EQ(store.GetInt("day"), 7);
    EXPECT_EQ(store.backend().recovery(), PrefRecovery::None);
  }
  {
    // Locked for longer than the wait: nothing is read, moved or written.
    LockHolder other(file);
    auto backend = std::make_unique<SqlitePrefBackend>(file, std::chrono::milliseconds(300));
    // Asked before the move below, which leaves this pointer empty.
    EXPECT_TRUE(backend->busy());
    PrefStore store(std::move(backend));
    // If this 0 got through it would replace the saved 7, which the last check would show.
    store.SetInt("day", 0);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.writeFailing());
  }
  EXPECT_EQ(CountAside(dir.path()), 0);
  EXPECT_EQ(PrefStore(std::make_unique<SqlitePrefBackend>(file)).GetInt("day"), 7);
}

TEST(SqliteRecoveryTest, AReadOnlyFolderStillLoadsAndSavesFailUntilItIsWritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  SaveAndBackUp(file, 4);
  // SQLite keeps its log and shared-memory files beside the database, so without write permission
  // on the folder it cannot create them, although the database file itself stays writable.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  {
    PrefStore store(std::make_unique<SqlitePrefBackend>(file));
    EXPECT_EQ(store.GetInt("day"), 4);
    store.SetInt("day", 5);
    EXPECT_FALSE(store.Flush());
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The value is not set again: the failed flush kept it pending, and this one writes it.
    EXPECT_TRUE(store.Flush()) << "the pending save is written once the folder allows it";
  }
  EXPECT_EQ(PrefStore(std::make_unique<SqlitePrefBackend>(file)).GetInt("day"), 5);
}

}  // namespace
