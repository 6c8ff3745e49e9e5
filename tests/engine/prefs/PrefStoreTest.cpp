// The preference store: typed entries and defaults, flush as one transaction, the SQLite file's
// schema, insert-only rows written with the entries, and recovery from files that are not stores.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;
using grocer::testing::TempDir;

namespace {

// The tests fill a PrefStore, flush it, and mostly open the same path again to see what really
// reached the SQLite file. OpenStore gives each store a backend of its own, so two stores on one
// path share nothing but the file. Entries and rows stay pending in the store until Flush commits
// them together, and a store destroyed without a flush loses them. That is why the writing store
// usually sits in a block of its own, which closes it before the next one opens.
std::unique_ptr<PrefStore> OpenStore(const std::filesystem::path& file) {
  return std::make_unique<PrefStore>(std::make_unique<SqlitePrefBackend>(file));
}

TEST(PrefStoreTest, TypesAndDefaults) {
  PrefStore store(std::make_unique<MemoryPrefBackend>());
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetString("missing", "^_^"), "^_^");
  store.SetInt("i", 3);
  store.SetFloat("f", 0.5f);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("i"), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("f"), 0.5f);
  EXPECT_EQ(store.GetString("s"), "text");
  // An entry of another type reads as the default, as on the phone.
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_FLOAT_EQ(store.GetFloat("i", -1), -1);
  store.DeleteKey("i");
  EXPECT_FALSE(store.HasKey("i"));
  // The log names the keys in the order they were set. "i" stays in it although it was deleted,
  // and the delete adds no line of its own.
  EXPECT_EQ(store.writeLog(), (std::vector<std::string>{"i", "f", "s"}));
}

TEST(PrefStoreTest, FlushWritesTheSchemaAndSurvivesReopen) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  {
    auto store = OpenStore(file);
    store->SetInt("ShelfCount", 2);
    store->SetFloat("YesterdayBalance", 12.345f);
    store->SetString("userData", "{\"money\":40.0}");
    EXPECT_TRUE(store->Flush());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The rows come in byte order, capitals before small letters, so "userData" is expected last.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type FROM prefs ORDER BY key", -1, &stmt, nullptr), SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ":" +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
  // The statement must be finalized before the close: sqlite3_close refuses to close a connection
  // that still has one.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"ShelfCount:int", "YesterdayBalance:float", "userData:string"}));
  auto again = OpenStore(file);
  EXPECT_EQ(again->GetInt("ShelfCount"), 2);
  EXPECT_FLOAT_EQ(again->GetFloat("YesterdayBalance"), 12.345f);
  EXPECT_EQ(again->GetString("userData"), "{\"money\":40.0}");
}

TEST(PrefStoreTest, NothingReachesTheFileWithoutAFlush) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  {
    auto store = OpenStore(file);
    store->SetInt("a", 1);
    store->Flush();
    // This and the delete below come after the last flush and go with the store, so the file keeps
    // "a" as 1 and never gets "b".
    store->SetInt("b", 2);
    store->DeleteKey("a");
  }
  auto again = OpenStore(file);
  EXPECT_EQ(again->GetInt("a"), 1);
  EXPECT_FALSE(again->HasKey("b"));
}

TEST(PrefStoreTest, DeleteAllEmptiesTheFileOnFlush) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  {
    auto store = OpenStore(file);
    store->SetInt("a", 1);
    store->Flush();
    // The clear and the new entry share one commit, so the clear has to be applied first; the
    // other way round "b" would be lost as well.
    store->DeleteAll();
    store->SetInt("b", 2);
    store->Flush();
  }
  auto again = OpenStore(file);
  EXPECT_FALSE(again->HasKey("a"));
  EXPECT_EQ(again->GetInt("b"), 2);
}

TEST(PrefStoreTest, RowsAreWrittenByTheSameCommitAsTheEntriesAndOutliveDeleteAll) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  {
    auto store = OpenStore(file);
    EXPECT_FALSE(store->HasRow("grants", "t1"));
    // The result says whether the row was accepted as new, not whether it was written: the second
    // call returns false while the first row is still pending.
    EXPECT_TRUE(store->InsertRow("grants", "t1", "cash"));
    EXPECT_FALSE(store->InsertRow("grants", "t1", "again")) << "a key is added once";
    // SQLite cannot bind a table name as a parameter, so a name with such characters is refused
    // instead of being put into a statement.
    EXPECT_FALSE(store->InsertRow("no; DROP TABLE prefs", "t", "x")) << "names are checked";
    // The name is well formed, but this is the table of the entries themselves, so it cannot take
    // rows.
    EXPECT_FALSE(store->InsertRow("prefs", "t", "x"));
    store->SetInt("money", 500);
    EXPECT_TRUE(store->HasRow("grants", "t1")) << "pending rows count";
  }
  {
    // Not flushed: neither the row nor the entry reached the file.
    auto store = OpenStore(file);
    EXPECT_FALSE(store->HasRow("grants", "t1"));
    EXPECT_FALSE(store->HasKey("money"));
    // The same key is free again, because the earlier row was dropped with its store.
    store->InsertRow("grants", "t1", "cash");
    store->SetInt("money", 500);
    EXPECT_TRUE(store->Flush());
    // The clear reaches the entries only. "money" is gone after the second flush, while the row
    // written by the first one stays.
    store->DeleteAll();
    EXPECT_TRUE(store->Flush());
  }
  auto again = OpenStore(file);
  EXPECT_FALSE(again->HasKey("money"));
  EXPECT_EQ(again->Rows("grants"), (PrefTableRows{{"t1", "cash"}}));
}

TEST(PrefStoreTest, ACommitThatWouldRepeatARowWritesNothing) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  auto first = OpenStore(file);
  auto second = OpenStore(file);
  EXPECT_FALSE(second->HasRow("grants", "t1"));  // read before the first writes: it does not know t1
  first->InsertRow("grants", "t1", "cash");
  ASSERT_TRUE(first->Flush());
  // This store read the table when it was empty, so it still takes t1 for new. The clash comes to
  // light only when Flush meets the row already in the file.
  second->InsertRow("grants", "t1", "cash");
  second->SetInt("money", 1000);
  LogCapture capture;
  EXPECT_FALSE(second->Flush());
  // A third store does the reading, since the second would answer from its own pending change.
  EXPECT_FALSE(OpenStore(file)->HasKey("money")) << "the entry went down with the repeated row";
}

TEST(PrefStoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
  // The first content has no SQLite header at all. The second begins with the genuine 16-byte
  // header and goes on with junk, so a check of the header alone would accept it. The length 16 is
  // given because the header ends in a zero byte, which a string built from the bare literal would
  // drop.
  const std::string garbage[] = {"this is not a database at all, just text\n",
                                 std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f')};
  for (const auto& content : garbage) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite3";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(file, std::ios::binary) << content;
    LogCapture capture;
    auto store = OpenStore(file);
    EXPECT_TRUE(capture.Contains("corrupt")) << "the error names the moved file";
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Flush());
    int asideCount = 0;
    // Only the start of the name is compared, because what follows "corrupt-" differs from run to
    // run; rfind with position 0 matches nowhere else.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) ++asideCount;
    EXPECT_EQ(asideCount, 1);
    EXPECT_EQ(OpenStore(file)->GetInt("fresh"), 1);
  }
}

}  // namespace
