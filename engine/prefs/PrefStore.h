#pragma once
// The key-value preference store: int, float and string entries held in memory and written to
// the backend by an explicit Flush, as one transaction.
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

/// Where entries are kept between runs.
class PrefBackend {
 public:
  virtual ~PrefBackend() = default;
  /// Every stored entry.
  virtual std::map<std::string, PrefValue, std::less<>> LoadAll() = 0;
  /// Writes the changed entries (nullopt: delete) in one transaction; false when nothing was
  /// written.
  virtual bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                      bool deleteAllFirst) = 0;
};

/// Keeps everything in memory; for tests and runs without a data folder.
class MemoryPrefBackend final : public PrefBackend {
 public:
  std::map<std::string, PrefValue, std::less<>> LoadAll() override { return stored; }
  bool Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
              bool deleteAllFirst) override;
  std::map<std::string, PrefValue, std::less<>> stored;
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
  void DeleteAll();
  /// Writes every change since the last flush in one transaction; false (logged) on failure,
  /// and the changes stay pending for the next flush.
  bool Flush();
  bool dirty() const { return !changes_.empty() || deleteAll_; }

  /// Keys in the order they were set, since the start or the last ClearWriteLog (tests).
  const std::vector<std::string>& writeLog() const { return writeLog_; }
  void ClearWriteLog() { writeLog_.clear(); }
  PrefBackend& backend() { return *backend_; }

 private:
  void Put(std::string_view key, PrefValue value);
  std::unique_ptr<PrefBackend> backend_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::map<std::string, std::optional<PrefValue>, std::less<>> changes_;
  std::vector<std::string> writeLog_;
  bool deleteAll_ = false;
};

}  // namespace engine
