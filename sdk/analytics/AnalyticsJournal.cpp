/*
 * Stores analytics events in a SQLite database and keeps track of which have been sent. Append
 * writes a batch, Unsent reads back the oldest waiting rows in id order, and MarkSent stamps rows
 * up to an id, which takes them out of later Unsent and UnsentCount results. If the database did
 * not open, db_ is null and these calls return false, an empty list or zero.
 */
#include "sdk/analytics/AnalyticsJournal.h"

#include <chrono>
#include <ctime>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"

namespace sdk {

namespace {

// The IF NOT EXISTS clauses let this run on a file that already has its tables. The partial index
// holds only unsent rows, so finding them stays cheap as sent ones pile up.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL, user_properties TEXT NOT NULL, sent_at TEXT);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(id) WHERE sent_at IS NULL;"
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);";

std::string RandomId() {
  std::random_device rd;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  // Each digit carries 4 bits, so the 32 digits make a 128-bit id.
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(rd)];
  return id;
}

}  // namespace

std::string AnalyticsJournal::NowText() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  // strftime has no milliseconds, so they are added here, padded to three digits: 7 ms gives
  // ".007Z". The fixed width makes the texts sort in time order.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
}

AnalyticsJournal::AnalyticsJournal(const std::filesystem::path& file) {
  db_ = engine::SqliteDatabase::Open(file, kSchema);
  if (!db_) return;
  auto read = db_->Prepare("SELECT value FROM meta WHERE name = 'install_id'");
  if (read.Step()) installId_ = read.ColumnText(0);
  if (installId_.empty()) {
    installId_ = RandomId();
    auto write = db_->Prepare("INSERT OR REPLACE INTO meta(name, value) VALUES('install_id', ?1)");
    write.Bind(1, installId_);
    write.Run();
  }
}

AnalyticsJournal::~AnalyticsJournal() = default;

bool AnalyticsJournal::Append(const std::vector<JournalEvent>& events) {
  if (!db_ || events.empty()) return false;
  engine::SqliteTransaction tx(*db_);
  if (!tx.active()) return false;
  auto insert = db_->Prepare("INSERT INTO events(time, name, params, user_properties) VALUES(?1, ?2, ?3, ?4)");
  for (const auto& e : events) {
    insert.Bind(1, e.time);
    insert.Bind(2, e.name);
    insert.Bind(3, e.params);
    insert.Bind(4, e.userProperties);
    // Leaving here skips Commit, so a batch is not committed in part.
    if (!insert.Run()) return false;
  }
  return tx.Commit();
}

std::vector<JournalEvent> AnalyticsJournal::Unsent(int limit) {
  std::vector<JournalEvent> out;
  if (!db_) return out;
  auto select = db_->Prepare(
      "SELECT id, time, name, params, user_properties FROM events WHERE sent_at IS NULL ORDER BY id LIMIT ?1");
  select.Bind(1, int64_t{limit});
  while (select.Step())
    out.push_back(
        {select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2), select.ColumnText(3), select.ColumnText(4)});
  return out;
}

bool AnalyticsJournal::MarkSent(int64_t lastId, const std::string& sentAt) {
  if (!db_) return false;
  // lastId should be the last id that Unsent returned. If ids 1 to 100 were sent and 101 was
  // appended meanwhile, 101 stays unsent. Rows stamped earlier keep their first sent_at.
  auto update = db_->Prepare("UPDATE events SET sent_at = ?1 WHERE id <= ?2 AND sent_at IS NULL");
  update.Bind(1, sentAt);
  update.Bind(2, lastId);
  return update.Run();
}

int64_t AnalyticsJournal::UnsentCount() {
  if (!db_) return 0;
  auto count = db_->Prepare("SELECT COUNT(*) FROM events WHERE sent_at IS NULL");
  return count.Step() ? count.ColumnInt(0) : 0;
}

}  // namespace sdk
