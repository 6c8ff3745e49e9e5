#pragma once
// A small SQLite database for the services that keep their own files (analytics journal, the
// sandbox services' state). SQL text is fixed by the caller; every value goes in through a bound
// parameter, never into the text. One connection, used from one thread.
//
//   auto db = SqliteDatabase::Open(dir / "analytics.sqlite3", kSchema);
//   SqliteTransaction tx(*db);
//   auto insert = db->Prepare("INSERT INTO events(name) VALUES(?1)");
//   insert.Bind(1, name);
//   insert.Run();
//   tx.Commit();
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteDatabase;

/// A prepared statement; parameters are numbered from 1, columns from 0.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  ~SqliteStatement();

  /// False when preparing failed (logged); every other call then does nothing.
  bool valid() const { return stmt_ != nullptr; }
  void Bind(int index, int64_t value);
  void Bind(int index, double value);
  void Bind(int index, std::string_view text);
  void BindNull(int index);

  /// Steps once: true while a row is available.
  bool Step();
  /// Runs a statement that returns no rows; false (logged) on failure.
  bool Run();
  /// Rewinds for another run with new parameters.
  void Reset();

  int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;
  bool ColumnIsNull(int column) const;
  /// The last step or run failed.
  bool failed() const { return failed_; }

 private:
  friend class SqliteDatabase;
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class SqliteDatabase {
 public:
  /// Opens (creating) `file`, or an in-memory database for an empty path, and runs `schema`
  /// (statements such as "CREATE TABLE IF NOT EXISTS"). A file that is not a database, or whose
  /// schema cannot be applied, is moved aside to <file>.corrupt-<time> and a fresh one started.
  /// Null (logged) only when not even a fresh file could be opened.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, std::string_view schema);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  /// Runs fixed SQL without parameters (schema, pragmas); false (logged) on failure.
  bool Exec(std::string_view sql);
  /// A statement for fixed SQL with ?N parameters; invalid (logged) when the SQL is wrong.
  SqliteStatement Prepare(std::string_view sql);
  /// Rowid of the last insert.
  int64_t LastInsertId() const;
  /// How long a statement waits for another connection's lock before failing.
  void SetBusyTimeout(int milliseconds);
  const std::filesystem::path& file() const { return file_; }

 private:
  SqliteDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
  static sqlite3* OpenConnection(const std::filesystem::path& file, std::string_view schema, std::string& error);
  sqlite3* db_;
  std::filesystem::path file_;
};

/// BEGIN IMMEDIATE on construction; rolls back at destruction unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  /// Whether BEGIN succeeded.
  bool active() const { return active_; }
  /// Commits; false (logged) when the commit failed, which rolls back.
  bool Commit();

 private:
  SqliteDatabase& db_;
  bool active_ = false;
};

}  // namespace engine
