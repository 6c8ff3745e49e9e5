/*
 * Wraps a SQLite connection, its prepared statements and its transactions in owning objects that
 * log errors and report them as return values. Open connects and applies the caller's schema, and
 * on failure puts the file out of the way and tries once more. Prepare then hands out statements
 * that borrow the connection, so they have to be destroyed before the database is. A transaction
 * runs its BEGIN, COMMIT and ROLLBACK through the same connection and covers whatever statements
 * run on it meanwhile.
 */
#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kDefaultBusyMilliseconds = 2000;

// Frees the file's name for a fresh database. When the rename fails the file is deleted instead,
// because the second open needs the name.
void MoveAside(const std::filesystem::path& file) {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::filesystem::path aside = file;
  aside += std::string(".corrupt-") + stamp;
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    LogError("sqlite: cannot move {} aside: {}", file.string(), ec.message());
    std::filesystem::remove(file, ec);
  } else {
    LogError("sqlite: moved the unreadable {} to {} and started a fresh one", file.filename().string(), aside.string());
  }
  // A journal left behind would be taken by SQLite as belonging to the new file of the same name.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
}

}  // namespace

// --- statements -------------------------------------------------------------------------------

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)), failed_(other.failed_) {}

// Finalizes the statement held so far before taking the other one; the source is left null, so
// each handle is finalized once.
SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    if (stmt_) sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void SqliteStatement::Bind(int index, int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::Bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text now, so the caller's buffer may go away before
  // Step.
  if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindNull(int index) {
  if (stmt_) sqlite3_bind_null(stmt_, index);
}

// False means either the end of the rows or an error; failed() tells the two apart, and each call
// sets it anew.
bool SqliteStatement::Step() {
  if (!stmt_) {
    failed_ = true;
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
  if (failed_) LogError("sqlite: {} failed: {}", sqlite3_sql(stmt_), sqlite3_errmsg(db_));
  return rc == SQLITE_ROW;
}

bool SqliteStatement::Run() {
  Step();
  const bool ok = !failed_;
  // Resetting here ends the statement's hold on the database and leaves it ready for new values. A
  // row it may have returned is dropped.
  Reset();
  return ok;
}

void SqliteStatement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // sqlite3_reset alone keeps the old values; after this a parameter that is not bound again is
  // NULL.
  sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::ColumnInt(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0;
}

std::string SqliteStatement::ColumnText(int column) const {
  if (!stmt_) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The length is asked after the text, because sqlite3_column_text may convert the value and
  // change its byte count. A NULL column gives an empty string, as ColumnIsNull can tell.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool SqliteStatement::ColumnIsNull(int column) const {
  return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// --- database ---------------------------------------------------------------------------------

sqlite3* SqliteDatabase::OpenConnection(const std::filesystem::path& file, std::string_view schema,
                                        std::string& error) {
  const std::string name = file.empty() ? ":memory:" : file.string();
  if (!file.empty()) {
    std::error_code ec;
    // An error here is ignored: if the folder is missing, the open below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite usually returns a handle even when opening fails, and it has to be closed; the
    // message is copied before that.
    if (db) sqlite3_close(db);
    return nullptr;
  }
  // Set before the schema runs, so that the schema too waits for another connection's lock.
  sqlite3_busy_timeout(db, kDefaultBusyMilliseconds);
  // The schema's statements also fail on a file that is not a database.
  char* message = nullptr;
  const std::string sql(schema);
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, std::string_view schema) {
  std::string error;
  sqlite3* db = OpenConnection(file, schema, error);
  if (!db && !file.empty()) {
    LogError("sqlite: {} is not usable ({})", file.string(), error);
    MoveAside(file);
    db = OpenConnection(file, schema, error);
  }
  if (!db) {
    LogError("sqlite: cannot open {}: {}", file.empty() ? std::string(":memory:") : file.string(), error);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file));
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close(db_);
}

bool SqliteDatabase::Exec(std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  LogError("sqlite: {} failed: {}", text, message ? message : sqlite3_errmsg(db_));
  sqlite3_free(message);
  return false;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed because the view need not end in a zero byte. Only the first statement in
  // the text is compiled.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    LogError("sqlite: cannot prepare {}: {}", sql, sqlite3_errmsg(db_));
    return {};
  }
  return SqliteStatement(db_, stmt);
}

int64_t SqliteDatabase::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds);
}

// --- transactions -----------------------------------------------------------------------------

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at the
  // first write. After a failed BEGIN the object protects nothing, so callers check active().
  active_ = db_.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (active_) db_.Exec("ROLLBACK");
}

bool SqliteTransaction::Commit() {
  if (!active_) return false;
  active_ = false;
  if (db_.Exec("COMMIT")) return true;
  // A COMMIT that fails on a lock leaves the transaction open, and the next BEGIN would then fail.
  db_.Exec("ROLLBACK");
  return false;
}

}  // namespace engine
