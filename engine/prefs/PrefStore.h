#pragma once
// The key-value preference store: int, float and string entries held in memory and written to
// the backend by an explicit Flush, as one transaction. A PrefTransaction holds the flushes of a
// save made of many records, so the whole save reaches the backend in one commit.
//
// Beside the entries the store keeps insert-only tables of rows (key and text value): records of
// what happened, such as a purchase token granted. A row is written by the same commit as the
// entries changed with it, so the record and what it caused are kept together or not at all.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One stored value.
using PrefValue = std::variant<int, float, std::string>;
/// Rows of one insert-only table, by key.
using PrefTableRows = std::map<std::string, std::string, std::less<>>;
/// Rows by table name.
using PrefRows = std::map<std::string, PrefTableRows, std::less<>>;

/// What opening the store found.
enum class PrefRecovery {
  /// The store opened as it was left.
  None,
  /// The file was unreadable; it was moved aside and the newest good backup loaded.
  RestoredFromBackup,
  /// The file was unreadable and no good backup was there; a fresh store started.
  StartedFresh,
};

/// Where entries are kept between runs.
class PrefBackend {
 public:
  virtual ~PrefBackend() = default;
  /// Every stored entry.
  virtual std::map<std::string, PrefValue, std::less<>> LoadAll() = 0;
  /// The rows of `table`; empty while the table does not exist.
  virtual PrefTableRows LoadRows(std::string_view table) = 0;
  /// Writes the changed entries (nullopt: delete) and adds the new rows in one transaction; false
  /// when nothing was written.
  virtual bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes, bool deleteAllFirst,
                      const PrefRows& newRows) = 0;
  /// Keeps a checked copy of what was last committed beside the store; false when none was made.
  virtual bool Backup() { return true; }
  virtual PrefRecovery recovery() const { return PrefRecovery::None; }
};

/// Keeps everything in memory; for tests and runs without a data folder.
class MemoryPrefBackend final : public PrefBackend {
 public:
  std::map<std::string, PrefValue, std::less<>> LoadAll() override { return stored; }
  PrefTableRows LoadRows(std::string_view table) override;
  bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes, bool deleteAllFirst,
              const PrefRows& newRows) override;
  std::map<std::string, PrefValue, std::less<>> stored;
  PrefRows storedRows;
  int commits = 0;
};

class PrefStore {
 public:
  explicit PrefStore(std::unique_ptr<PrefBackend> backend);
  ~PrefStore();

  bool HasKey(std::string_view key) const;
  /// The int entry, or `fallback` when absent or of another type.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  /// Deletes every entry; the tables' rows stay.
  void DeleteAll();

  /// Whether `table` holds `key`, written or pending.
  bool HasRow(std::string_view table, std::string_view key);
  /// Adds a row, written by the next flush; false when the key is already there or the table
  /// name is not lower-case letters, digits and '_' (starting with a letter).
  bool InsertRow(std::string_view table, std::string_view key, std::string_view value);
  /// The rows of `table`, written and pending.
  const PrefTableRows& Rows(std::string_view table);

  /// Writes every change since the last flush in one transaction; false (logged) on failure,
  /// and the changes stay pending for the next flush. Inside a PrefTransaction it only notes the
  /// request: the transaction's end writes.
  bool Flush();
  bool dirty() const { return !changes_.empty() || deleteAll_ || !newRows_.empty(); }
  /// The last write to the backend failed and its changes are still pending.
  bool writeFailing() const { return writeFailing_; }
  /// Flushes, then has the backend keep a checked copy of the store.
  bool Backup();
  /// A 64-bit checksum of the named entries as they stand (absent ones count too): two stores
  /// agree on it exactly when those entries agree.
  uint64_t Digest(const std::vector<std::string_view>& keys) const;

  /// Keys in the order they were set, since the start or the last ClearWriteLog (tests).
  const std::vector<std::string>& writeLog() const { return writeLog_; }
  void ClearWriteLog() { writeLog_.clear(); }
  PrefBackend& backend() { return *backend_; }

 private:
  friend class PrefTransaction;
  bool Write();
  void Put(std::string_view key, PrefValue value);
  /// The table's rows, loaded from the backend on first use.
  PrefTableRows& Table(std::string_view table);
  std::unique_ptr<PrefBackend> backend_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::map<std::string, std::optional<PrefValue>, std::less<>> changes_;
  std::vector<std::string> writeLog_;
  bool deleteAll_ = false;
  bool writeFailing_ = false;
  PrefRows rows_;
  PrefRows newRows_;
  int transactionDepth_ = 0;
};

/// While it lives, the store's flushes wait; its end (or Commit) writes every pending change in
/// one commit. Transactions nest: the outermost one writes.
class PrefTransaction {
 public:
  explicit PrefTransaction(PrefStore& store);
  ~PrefTransaction();
  PrefTransaction(const PrefTransaction&) = delete;
  PrefTransaction& operator=(const PrefTransaction&) = delete;
  /// Ends the transaction now; true when everything pending was written (or is left to an outer
  /// transaction).
  bool Commit();

 private:
  PrefStore* store_;
};

}  // namespace engine
