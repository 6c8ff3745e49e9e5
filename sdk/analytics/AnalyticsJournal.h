#pragma once
// The analytics events of every run, in <data dir>/analytics.sqlite3 (in memory without a data
// dir), one row per event:
//
//   events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, name TEXT, params TEXT,
//          user_properties TEXT, sent_at TEXT)
//
// time and sent_at are UTC ISO-8601 texts with milliseconds ("2024-05-01T08:00:00.125Z");
// params and user_properties are JSON objects; sent_at stays NULL until a collector took the
// event. The journal runs in WAL mode: a committed batch survives a crash of the process.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SqliteDatabase;
}

namespace sdk {

struct JournalEvent {
  int64_t id = 0;
  std::string time;
  std::string name;
  std::string params;
  std::string userProperties;
};

class AnalyticsJournal {
 public:
  /// Opens the journal; an unreadable file is moved aside and a fresh one started.
  explicit AnalyticsJournal(const std::filesystem::path& file);
  ~AnalyticsJournal();

  /// Appends the events in one transaction; false (logged) when nothing was written.
  bool Append(const std::vector<JournalEvent>& events);
  /// The oldest events no collector has taken yet, at most `limit`.
  std::vector<JournalEvent> Unsent(int limit);
  /// Marks every event up to `lastId` as taken at `sentAt`.
  bool MarkSent(int64_t lastId, const std::string& sentAt);
  /// Events not yet taken.
  int64_t UnsentCount();
  /// A random id of this installation, made on first use and kept in the file.
  const std::string& installId() const { return installId_; }
  bool open() const { return db_ != nullptr; }

  /// Now as the journal's time text.
  static std::string NowText();

 private:
  std::unique_ptr<engine::SqliteDatabase> db_;
  std::string installId_;
};

}  // namespace sdk
