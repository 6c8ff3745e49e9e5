#include "engine/prefs/SqlitePrefBackend.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Reads every row; false when the file is not a usable store.
bool ReadRows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& out, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (!key || !type) continue;
    const std::string t = type;
    if (t == "int") {
      out[key] = static_cast<int>(sqlite3_column_int64(stmt, 2));
    } else if (t == "float") {
      out[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
    } else if (t == "string") {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out[key] = std::string(text ? text : "");
    } else {
      LogError("prefs: entry \"{}\" has unknown type \"{}\"; skipped", key, t);
    }
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}
}  // namespace

SqlitePrefBackend::SqlitePrefBackend(std::filesystem::path file) : file_(std::move(file)) {
  if (Open()) return;
  MoveAside();
  if (!Open()) LogError("prefs: cannot open {}; preferences will not be saved", file_.string());
}

SqlitePrefBackend::~SqlitePrefBackend() {
  if (db_) sqlite3_close(db_);
}

bool SqlitePrefBackend::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  LogError("prefs: {} failed: {}", sql, message ? message : "?");
  sqlite3_free(message);
  return false;
}

bool SqlitePrefBackend::Open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  std::string error;
  loaded_.clear();
  // "CREATE TABLE IF NOT EXISTS" also fails on a file that is not a database.
  const bool ok = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                               nullptr, nullptr, nullptr) == SQLITE_OK &&
                  ReadRows(db_, loaded_, error);
  if (!ok) {
    LogError("prefs: {} is not a readable store ({})", file_.string(), error.empty() ? sqlite3_errmsg(db_) : error);
    sqlite3_close(db_);
    db_ = nullptr;
    loaded_.clear();
  }
  return ok;
}

void SqlitePrefBackend::MoveAside() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::filesystem::path aside = file_;
  aside += std::string(".corrupt-") + stamp;
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    LogError("prefs: cannot move {} aside: {}", file_.string(), ec.message());
    std::filesystem::remove(file_, ec);
  } else {
    LogError("prefs: moved the unreadable store to {} and started a fresh one", aside.string());
  }
  // Journals belong to the old file.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
}

std::map<std::string, PrefValue, std::less<>> SqlitePrefBackend::LoadAll() {
  return loaded_;
}

PrefTableRows SqlitePrefBackend::LoadRows(std::string_view table) {
  PrefTableRows rows;
  if (!db_) return rows;
  // Table names are checked by the store (letters, digits and '_'), so they can stand in the SQL.
  const std::string sql = "SELECT key, value FROM " + std::string(table);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return rows;  // not made yet
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (key) rows.emplace(key, value ? value : "");
  }
  if (rc != SQLITE_DONE) LogError("prefs: reading table {} failed: {}", table, sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return rows;
}

bool SqlitePrefBackend::InsertRows(const std::string& table, const PrefTableRows& rows) {
  const std::string create = "CREATE TABLE IF NOT EXISTS " + table + "(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
  if (!Exec(create.c_str())) return false;
  // A plain INSERT: a key already in the file fails the whole commit rather than being replaced.
  const std::string insert = "INSERT INTO " + table + "(key, value) VALUES(?1, ?2)";
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db_, insert.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, it->second.c_str(), static_cast<int>(it->second.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) LogError("prefs: adding \"{}\" to {} failed: {}", it->first, table, sqlite3_errmsg(db_));
  }
  sqlite3_finalize(stmt);
  return ok;
}

bool SqlitePrefBackend::Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                               bool deleteAllFirst, const PrefRows& newRows) {
  if (!db_) return false;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = !deleteAllFirst || Exec("DELETE FROM prefs");
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &upsert,
                          nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* stmt = value ? upsert : remove;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (auto* i = std::get_if<int>(&*value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (auto* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const auto& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) LogError("prefs: writing \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  }
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  for (auto it = newRows.begin(); ok && it != newRows.end(); ++it) ok = InsertRows(it->first, it->second);
  if (ok) ok = Exec("COMMIT");
  if (!ok) Exec("ROLLBACK");
  return ok;
}

}  // namespace engine
