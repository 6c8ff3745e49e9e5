// The generic SQLite database: values only through bound parameters, transactions that commit
// or roll back whole, and a file that is not a database moved aside.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/SqliteDatabase.h"
#include "tests/support/EngineTest.h"

using engine::SqliteDatabase;
using engine::SqliteTransaction;

namespace {

// The tests prepare statements against this one-table schema, bind parameters counted from 1,
// step, and read columns counted from 0. The schema is passed to Open, so the table is there
// before the first statement is prepared, also when a broken file has just been replaced. A
// SqliteTransaction that is destroyed without Commit rolls its changes back.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT, score REAL);";

// A failed query gives -1, so a missing table cannot pass for an empty one.
int64_t Count(SqliteDatabase& db) {
  auto count = db.Prepare("SELECT COUNT(*) FROM t");
  return count.Step() ? count.ColumnInt(0) : -1;
}

TEST(SqliteDatabaseTest, BoundTextIsStoredAsDataNeverAsSql) {
  auto db = SqliteDatabase::Open({}, kSchema);
  ASSERT_TRUE(db);
  const std::string hostile = "x'); DROP TABLE t; --";
  auto insert = db->Prepare("INSERT INTO t(name, score) VALUES(?1, ?2)");
  insert.Bind(1, hostile);
  insert.Bind(2, 2.5);
  ASSERT_TRUE(insert.Run());
  // The same statement runs a second time without being prepared again; both parameters get new
  // values first.
  insert.Bind(1, std::string_view("second"));
  insert.BindNull(2);
  ASSERT_TRUE(insert.Run());
  auto select = db->Prepare("SELECT name, score FROM t WHERE name = ?1");
  select.Bind(1, hostile);
  ASSERT_TRUE(select.Step());
  EXPECT_EQ(select.ColumnText(0), hostile);
  EXPECT_DOUBLE_EQ(select.ColumnDouble(1), 2.5);
  // Only one row matched, so the quote and the semicolon in the text took no part in the query.
  EXPECT_FALSE(select.Step());
  EXPECT_EQ(Count(*db), 2);
  // No id is given, so SQLite counts up: the first row got 1 and the second 2.
  EXPECT_EQ(db->LastInsertId(), 2);
}

TEST(SqliteDatabaseTest, ATransactionCommitsWholeOrNotAtAll) {
  auto db = SqliteDatabase::Open({}, kSchema);
  {
    SqliteTransaction tx(*db);
    ASSERT_TRUE(tx.active());
    db->Exec("INSERT INTO t(name) VALUES('a')");
  }  // not committed
  EXPECT_EQ(Count(*db), 0);
  // A second transaction can begin on the same connection because the first ended with its block.
  SqliteTransaction tx(*db);
  db->Exec("INSERT INTO t(name) VALUES('b')");
  EXPECT_TRUE(tx.Commit());
  EXPECT_EQ(Count(*db), 1);
}

TEST(SqliteDatabaseTest, WrongSqlGivesAnInvalidStatementAndALogLine) {
  auto db = SqliteDatabase::Open({}, kSchema);
  grocer::testing::LogCapture log;
  auto bad = db->Prepare("SELECT nothing FROM nowhere");
  EXPECT_FALSE(bad.valid());
  // Step returns false for an error as well as for the end of the rows; failed() tells the two
  // apart.
  EXPECT_FALSE(bad.Step());
  EXPECT_TRUE(bad.failed());
  EXPECT_TRUE(log.Contains("nowhere"));
}

TEST(SqliteDatabaseTest, AFileThatIsNotADatabaseIsMovedAsideAndReplaced) {
  grocer::testing::TempDir dir;
  const auto file = dir.path() / "x.sqlite3";
  { std::ofstream(file) << "this is not a database file, only some text that is long enough"; }
  grocer::testing::LogCapture log;
  auto db = SqliteDatabase::Open(file, kSchema);
  ASSERT_TRUE(db);
  // Zero and not -1: the replacement file already has the table.
  EXPECT_EQ(Count(*db), 0);
  EXPECT_TRUE(log.Contains("moved the unreadable x.sqlite3"));
  int aside = 0;
  // The comparison adds 1 for a name that starts with the prefix and 0 for any other.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    aside += entry.path().filename().string().rfind("x.sqlite3.corrupt-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

}  // namespace
