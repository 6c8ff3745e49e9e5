/*
 * Stores the preference entries and row tables in one SQLite file and recovers when that file is
 * damaged. The constructor opens, checks and reads it through Open, which sets db_, readOnly_ and
 * loaded_ together. A broken file is moved aside and replaced by the newest good backup or an
 * empty store, while a locked or unavailable one is left where it is. Commit writes all changes in
 * one transaction, and Backup rotates checked copies that a later start can restore. When no
 * connection could be made db_ stays null, loads are empty and commits return false.
 */
#include "engine/prefs/SqlitePrefBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads every row; the SQLite result code of the read.
int ReadRows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    // SQLite lets a TEXT PRIMARY KEY be NULL, so a null key is possible in a file written
    // elsewhere.
    if (!key || !type) continue;
    const std::string t = type;
    if (t == "int") {
      // Written past 32 bits by someone else: the nearest int, not a wrapped one.
      const int64_t v = sqlite3_column_int64(stmt, 2);
      // For example 3000000000 loads as 2147483647.
      out[key] = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    } else if (t == "float") {
      out[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
    } else if (t == "string") {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out[key] = std::string(text ? text : "");
    } else {
      // Only the copy in memory lacks the entry; the row stays in the file.
      LogError("prefs: entry \"{}\" has unknown type \"{}\"; skipped", key, t);
    }
  }
  sqlite3_finalize(stmt);
  // The loop ends with SQLITE_DONE after the last row; another code means the read broke off and
  // `out` may be half filled, which Open clears.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLITE_OK when the whole file passes SQLite's own check; SQLITE_CORRUPT when it does not.
int CheckIntegrity(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // A sound file gives the single row "ok"; a damaged one lists its problems instead, so the
    // first row decides. The text belongs to the statement and is compared before the finalize.
    rc = first && std::string_view(first) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Returns the result code rather than logging, because Open chooses what to do next from that
// code.
int ExecCode(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Copies the whole database `from` into the file `to` with SQLite's backup API and checks the
// copy; false (logged) when either fails.
bool CopyDatabase(sqlite3* from, const std::filesystem::path& to) {
  sqlite3* dest = nullptr;
  bool ok =
      sqlite3_open_v2(to.string().c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(dest, 1000);
    // The backup API reads through the open connection, so commits still in the write-ahead log
    // are in the copy; copying the main file alone could miss them.
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", from, "main");
    // -1 copies all pages in one step.
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // The finish call comes first in the condition so that it runs after a failed step too; it
    // frees the backup object.
    if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    // A copy is one file: no journal of its own beside it.
    ok = ok && ExecCode(dest, "PRAGMA journal_mode=DELETE") == SQLITE_OK && CheckIntegrity(dest) == SQLITE_OK;
  }
  if (!ok) LogError("prefs: copying the store to {} failed: {}", to.string(), dest ? sqlite3_errmsg(dest) : "?");
  sqlite3_close(dest);
  return ok;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

// SQLite finds these by the main file's name, so they have to move or vanish with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

}  // namespace

SqlitePrefBackend::SqlitePrefBackend(std::filesystem::path file, std::chrono::milliseconds busyWait)
    : file_(std::move(file)) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Only Broken goes on to the recovery below. A locked file may be a sound store in use, and an
  // unavailable one may be readable another day, so neither is moved.
  switch (OpenWithWait(busyWait)) {
    case OpenResult::Ok:
      return;
    case OpenResult::Busy:
      busy_ = true;
      LogError("prefs: {} stays locked by another program; it is left alone and nothing will be saved", file_.string());
      return;
    case OpenResult::Unavailable:
      LogError("prefs: cannot open {}; preferences will not be saved", file_.string());
      return;
    case OpenResult::Broken:
      break;
  }
  MoveAside();
  // If the broken file could not be moved and is still there, recovery stops: restoring would
  // overwrite it. The backend then stays without a connection.
  if (!movedAside_.empty() || !std::filesystem::exists(file_, ec)) {
    if (RestoreNewestBackup()) {
      recovery_ = PrefRecovery::RestoredFromBackup;
    } else if (Open(false) == OpenResult::Ok) {
      recovery_ = PrefRecovery::StartedFresh;
      LogError("prefs: no good backup of {}; a fresh store started", file_.string());
    } else {
      LogError("prefs: cannot start a fresh store at {}; preferences will not be saved", file_.string());
    }
  }
}

SqlitePrefBackend::~SqlitePrefBackend() {
  Close();
}

void SqlitePrefBackend::Close() {
  if (db_) sqlite3_close(db_);
  // Nulling the handle makes a second Close harmless and tells Commit, Backup and LoadRows that
  // there is no store.
  db_ = nullptr;
}

// Number 1 is the newest copy and kBackups the oldest; for a file named "p.db", number 2 is
// "p.db.backup-2".
std::filesystem::path SqlitePrefBackend::BackupPath(int n) const {
  return WithSuffix(file_, ".backup-" + std::to_string(n));
}

bool SqlitePrefBackend::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  LogError("prefs: {} failed: {}", sql, message ? message : "?");
  sqlite3_free(message);
  return false;
}

// Replaces the current connection. On success loaded_ holds the file's entries; on failure db_ is
// null and loaded_ empty, whatever they were before.
SqlitePrefBackend::OpenResult SqlitePrefBackend::Open(bool readOnly) {
  Close();
  loaded_.clear();
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // SQLite puts off reading the file, so one that is not a database usually passes here and fails
  // at the first statement below.
  int rc = sqlite3_open_v2(file_.string().c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    // Short: a commit waits for a lock inside a frame; a failed one is retried later.
    sqlite3_busy_timeout(db_, 250);
    // A read-only connection skips these steps because each may have to write to the file.
    if (!readOnly) {
      // The write-ahead log keeps every commit whole when the process is killed mid-write;
      // NORMAL syncing is enough for that and keeps a commit cheap.
      rc = ExecCode(db_, "PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK) rc = ExecCode(db_, "PRAGMA synchronous=NORMAL");
      if (rc == SQLITE_OK)
        rc = ExecCode(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    }
    // Checked before reading, so that entries from a damaged file are not taken as the player's
    // settings. This reads the whole file at each open.
    if (rc == SQLITE_OK) rc = CheckIntegrity(db_);
    if (rc == SQLITE_OK) rc = ReadRows(db_, loaded_);
  }
  if (rc == SQLITE_OK) {
    readOnly_ = readOnly;
    return OpenResult::Ok;
  }
  // Copied before Close, since the message belongs to the connection.
  const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  Close();
  loaded_.clear();
  // The low byte is the primary result code, the higher bits only detail: SQLITE_BUSY_SNAPSHOT is
  // 517, and 517 & 0xff is 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenResult::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    // A database without our table's columns is not a store either.
    case SQLITE_ERROR:
      LogError("prefs: {} is not a readable store ({})", file_.string(), message);
      return OpenResult::Broken;
    // Errors such as a missing permission say nothing about the content, so they must not lead to
    // the file being moved aside.
    default:
      LogError("prefs: cannot open {} ({})", file_.string(), message);
      return OpenResult::Unavailable;
  }
}

SqlitePrefBackend::OpenResult SqlitePrefBackend::OpenWithWait(std::chrono::milliseconds busyWait) {
  // A steady clock, so that changing the system time cannot stretch or cut the wait. The file is
  // tried at least once, even with no wait allowed, and the last try may run past the limit.
  const auto giveUp = std::chrono::steady_clock::now() + busyWait;
  OpenResult result = Open(false);
  for (bool told = false; result == OpenResult::Busy && std::chrono::steady_clock::now() < giveUp;) {
    if (!told) LogWarning("prefs: {} is locked by another program; waiting", file_.string());
    told = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    result = Open(false);
  }
  // A folder that cannot be written to still lets the saved game load.
  if (result == OpenResult::Unavailable && std::filesystem::exists(file_)) {
    // Tried only for an existing file, because a read-only open cannot create one. Its result goes
    // back as it is, so a file found broken this way is still recovered.
    const OpenResult readOnly = Open(true);
    if (readOnly == OpenResult::Ok)
      LogError("prefs: {} can only be read; progress will not be saved until it can be written", file_.string());
    return readOnly;
  }
  return result;
}

bool SqlitePrefBackend::RestoreNewestBackup() {
  std::error_code ec;
  for (int n = 1; n <= kBackups; ++n) {
    const std::filesystem::path backup = BackupPath(n);
    if (!std::filesystem::exists(backup, ec)) continue;
    sqlite3* source = nullptr;
    // The source is checked before copying, CopyDatabase checks the copy, and the Open below
    // checks once more while filling loaded_. The backup is opened read-only so that a failed
    // attempt cannot change it.
    bool ok = sqlite3_open_v2(backup.string().c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              CheckIntegrity(source) == SQLITE_OK && CopyDatabase(source, file_);
    sqlite3_close(source);
    if (ok && Open(false) == OpenResult::Ok) {
      LogError("prefs: loaded the backup {} in place of the unreadable store", backup.string());
      return true;
    }
    // The copy is a copy: the backup itself stays for a look.
    LogError("prefs: the backup {} is not good; trying an older one", backup.string());
    // The failed copy is closed and removed with its side files, so the next backup, or the fresh
    // store after the last one, starts from an empty place.
    Close();
    std::filesystem::remove(file_, ec);
    for (const char* side : kSideFiles) std::filesystem::remove(WithSuffix(file_, side), ec);
  }
  return false;
}

void SqlitePrefBackend::MoveAside() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::filesystem::path aside = WithSuffix(file_, std::string(".corrupt-") + stamp);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Never deleted: without a copy elsewhere it may still be worth something.
    LogError("prefs: cannot move {} aside: {}", file_.string(), ec.message());
    return;
  }
  // Set only after the rename worked; the constructor reads it as leave to put a new file in
  // place.
  movedAside_ = aside;
  // Journals belong to the old file and go with it.
  for (const char* side : kSideFiles) {
    const auto from = WithSuffix(file_, side);
    // The suffix goes after the new name, so SQLite still pairs the journal with the moved file if
    // someone opens it there.
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(aside, side), ec);
  }
  LogError("prefs: moved the unreadable store to {}", aside.string());
}

std::map<std::string, PrefValue, std::less<>> SqlitePrefBackend::LoadAll() {
  // A snapshot from opening: Commit does not update it, and the store keeps its own current copy.
  return loaded_;
}

PrefTableRows SqlitePrefBackend::LoadRows(std::string_view table) {
  PrefTableRows rows;
  if (!db_) return rows;
  // Table names are checked by the store (letters, digits and '_'), so they can stand in the SQL.
  const std::string sql = "SELECT key, value FROM " + std::string(table);
  sqlite3_stmt* stmt = nullptr;
  // Any failure to prepare counts as an absent table. InsertRows creates the table with the first
  // row added to it.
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

// Runs inside Commit's open transaction, so a rollback also takes back a table created here.
bool SqlitePrefBackend::InsertRows(const std::string& table, const PrefTableRows& rows) {
  const std::string create = "CREATE TABLE IF NOT EXISTS " + table + "(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
  if (!Exec(create.c_str())) return false;
  // A plain INSERT: a key already in the file fails the whole commit rather than being replaced.
  const std::string insert = "INSERT INTO " + table + "(key, value) VALUES(?1, ?2)";
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db_, insert.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    // A statement that has been stepped must be reset before new values can be bound; before the
    // first step this does nothing.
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
  // Loaded from a folder that could not be written: try again, the folder may allow it now.
  if (db_ && readOnly_) {
    // Open clears and rereads loaded_, so the entries from the start are put aside and put back
    // whichever way it goes.
    auto kept = std::move(loaded_);
    // When writing is still refused, the second call goes back to a read-only connection, which
    // keeps loading rows possible and lets the next commit try again.
    if (Open(false) != OpenResult::Ok && Open(true) != OpenResult::Ok) {
      loaded_ = std::move(kept);
      return false;
    }
    loaded_ = std::move(kept);
    // Nothing was written, and the store keeps its changes pending on false.
    if (readOnly_) return false;
  }
  if (!db_) return false;
  // Takes the write lock before any change. If another program holds it past the short busy wait,
  // the commit ends here with nothing to roll back.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  // The deletion comes before the changes, since those were made after DeleteAll and have to
  // survive it.
  bool ok = !deleteAllFirst || Exec("DELETE FROM prefs");
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &upsert,
                          nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const auto& [key, value] = *it;
    // A present value is written over any old one; nullopt deletes the key, and deleting an absent
    // key succeeds.
    sqlite3_stmt* stmt = value ? upsert : remove;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (auto* i = std::get_if<int>(&*value)) {
        // The type name is a literal that outlives the statement, so SQLite need not copy it.
        // ReadRows accepts exactly these three names, so both places change together.
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (auto* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        // Every float fits a double exactly, so the cast back in ReadRows gives the same float.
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
  // Reached on success and failure alike; finalizing a null statement does nothing, so a failed
  // prepare needs no case of its own.
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  for (auto it = newRows.begin(); ok && it != newRows.end(); ++it) ok = InsertRows(it->first, it->second);
  if (ok) ok = Exec("COMMIT");
  // Also needed after a failed COMMIT, which can leave the transaction open; the next BEGIN would
  // then be refused.
  if (!ok) Exec("ROLLBACK");
  return ok;
}

bool SqlitePrefBackend::Backup() {
  if (!db_) return false;
  std::error_code ec;
  // The copy is made under a name that RestoreNewestBackup does not look for, so an interrupted
  // one is not taken for a backup. A leftover is removed first.
  const std::filesystem::path fresh = WithSuffix(file_, ".backup-new");
  std::filesystem::remove(fresh, ec);
  if (!CopyDatabase(db_, fresh)) {
    std::filesystem::remove(fresh, ec);
    return false;
  }
  // Older copies move down one place only once the new one is known to be good.
  std::filesystem::remove(BackupPath(kBackups), ec);
  // Goes from old to new so that no copy is overwritten before it has moved. If kBackups were 3, 2
  // would become 3 and then 1 become 2, leaving 1 free.
  for (int n = kBackups - 1; n >= 1; --n)
    if (std::filesystem::exists(BackupPath(n), ec)) std::filesystem::rename(BackupPath(n), BackupPath(n + 1), ec);
  std::filesystem::rename(fresh, BackupPath(1), ec);
  // ec holds the result of the last rename alone, so a failed shift of an older copy does not by
  // itself fail the backup.
  if (ec) {
    LogError("prefs: cannot keep the backup {}: {}", BackupPath(1).string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
