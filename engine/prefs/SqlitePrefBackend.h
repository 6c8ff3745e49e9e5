#pragma once
// Preferences in SQLite: <data dir>/prefs.sqlite3, table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)   type: "int", "float" or "string",
// and one table per insert-only row table, made by the first commit that adds to it:
//   <table>(key TEXT PRIMARY KEY, value TEXT NOT NULL)
// A file that is not a readable store is moved aside to prefs.sqlite3.corrupt-<time> and a
// fresh store is started.
#include <filesystem>

#include "engine/prefs/PrefStore.h"

struct sqlite3;

namespace engine {

class SqlitePrefBackend final : public PrefBackend {
 public:
  explicit SqlitePrefBackend(std::filesystem::path file);
  ~SqlitePrefBackend() override;
  SqlitePrefBackend(const SqlitePrefBackend&) = delete;
  SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;

  std::map<std::string, PrefValue, std::less<>> LoadAll() override;
  PrefTableRows LoadRows(std::string_view table) override;
  bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes, bool deleteAllFirst,
              const PrefRows& newRows) override;
  /// Whether a database is open (false only when even a fresh file could not be made).
  bool open() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  bool Open();
  void MoveAside();
  bool Exec(const char* sql);
  bool InsertRows(const std::string& table, const PrefTableRows& rows);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, PrefValue, std::less<>> loaded_;
};

}  // namespace engine
