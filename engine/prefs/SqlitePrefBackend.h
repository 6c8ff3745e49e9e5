#pragma once
// Preferences in SQLite: <data dir>/prefs.sqlite3, table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)   type: "int", "float" or "string",
// in write-ahead-log mode, so a commit is whole or absent whenever the process dies.
//
// Opening checks the file (PRAGMA integrity_check). Only a file that is not an SQLite store or
// fails its check is moved aside (to prefs.sqlite3.corrupt-<time>, with its journals); the newest
// good backup then loads, else a fresh store starts. A file that another program holds locked is
// waited for and never taken for a broken one; one still locked after the wait is left alone: the
// store then reads nothing and writes nothing. A file that can be read but not written (a
// read-only folder) loads, and its commits fail until writing works again.
//
// Backup() keeps the last kBackups good copies beside the file, prefs.sqlite3.backup-1 (newest)
// to -3, each taken with SQLite's backup API and checked before it replaces an older one.
//
// Beside the entries, one table per insert-only row table, made by the first commit that adds to
// it: <table>(key TEXT PRIMARY KEY, value TEXT NOT NULL).
#include <chrono>
#include <filesystem>

#include "engine/prefs/PrefStore.h"

struct sqlite3;

namespace engine {

class SqlitePrefBackend final : public PrefBackend {
 public:
  static constexpr int kBackups = 3;

  /// Opens `file`, waiting up to `busyWait` while another program holds it.
  explicit SqlitePrefBackend(std::filesystem::path file,
                             std::chrono::milliseconds busyWait = std::chrono::milliseconds(10000));
  ~SqlitePrefBackend() override;
  SqlitePrefBackend(const SqlitePrefBackend&) = delete;
  SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;

  std::map<std::string, PrefValue, std::less<>> LoadAll() override;
  PrefTableRows LoadRows(std::string_view table) override;
  bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes, bool deleteAllFirst,
              const PrefRows& newRows) override;
  bool Backup() override;
  PrefRecovery recovery() const override { return recovery_; }

  /// Whether a database is open.
  bool open() const { return db_ != nullptr; }
  /// The file stayed locked by another program for the whole wait; nothing was read.
  bool busy() const { return busy_; }
  const std::filesystem::path& file() const { return file_; }
  /// Where an unreadable file was moved; empty when none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  /// The path of backup `n` (1 is the newest).
  std::filesystem::path BackupPath(int n) const;

 private:
  enum class OpenResult { Ok, Busy, Broken, Unavailable };
  OpenResult Open(bool readOnly);
  OpenResult OpenWithWait(std::chrono::milliseconds busyWait);
  bool RestoreNewestBackup();
  void MoveAside();
  void Close();
  bool Exec(const char* sql);
  bool InsertRows(const std::string& table, const PrefTableRows& rows);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, PrefValue, std::less<>> loaded_;
  PrefRecovery recovery_ = PrefRecovery::None;
  std::filesystem::path movedAside_;
  bool busy_ = false;
  bool readOnly_ = false;
};

}  // namespace engine
