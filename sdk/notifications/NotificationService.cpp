/*
 * Keeps scheduled notifications in a SQLite table and delivers them as they fall due. Schedule
 * adds a row if its channel is registered; DeliverDue, run in the Input phase, takes out the rows
 * whose time has come, shows or logs them and appends them to delivered_. Two clocks are at work:
 * the engine's unscaled time paces the checks, while clock_ decides what is due. Channels are held
 * in memory alone, so each run must register them before it schedules.
 */
#include "sdk/notifications/NotificationService.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/desktop/DesktopNotifier.h"
#include "engine/prefs/SqliteDatabase.h"

namespace sdk {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scheduled(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_time_ms INTEGER NOT NULL, intent_data TEXT NOT NULL);";
// Due notifications are looked for about once a second of real time.
constexpr double kCheckSeconds = 1;

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Reads columns by position, so both SELECTs that use it must list them in the order of
// ScheduledNotification's fields.
ScheduledNotification ReadRow(const engine::SqliteStatement& row) {
  return {row.ColumnText(0), row.ColumnText(1), row.ColumnText(2), row.ColumnText(3),
          row.ColumnText(4), row.ColumnInt(5),  row.ColumnText(6)};
}

}  // namespace

NotificationService::NotificationService(engine::Engine& engine) : engine_(engine), clock_(WallClockMs) {
  const auto& dir = engine_.options().dataDir;
  // An empty data folder is passed on as an empty path; joined with the file name it would become
  // a relative path in the working directory.
  db_ = engine::SqliteDatabase::Open(dir.empty() ? dir : dir / "notifications.sqlite3", kSchema);
  systemId_ = engine_.AddSystem(engine::FramePhase::Input, 3, [this] { DeliverDue(); });
}

NotificationService::~NotificationService() {
  engine_.RemoveSystem(systemId_);
}

void NotificationService::RegisterChannel(NotificationChannel channel) {
  // Registering an id again replaces the earlier channel instead of leaving two with the same id.
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
  channels_.push_back(std::move(channel));
}

void NotificationService::Schedule(ScheduledNotification n) {
  const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == n.channel; });
  if (!known) {
    engine::LogError("notifications (sandbox): channel \"{}\" is not registered; \"{}\" dropped", n.channel,
                     n.intentData);
    return;
  }
  if (!db_) return;
  auto insert = db_->Prepare(
      "INSERT INTO scheduled(channel, title, text, small_icon, large_icon, fire_time_ms, intent_data) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.Bind(1, n.channel);
  insert.Bind(2, n.title);
  insert.Bind(3, n.text);
  insert.Bind(4, n.smallIcon);
  insert.Bind(5, n.largeIcon);
  insert.Bind(6, n.fireTimeMs);
  insert.Bind(7, n.intentData);
  insert.Run();
}

void NotificationService::CancelAll() {
  if (db_) db_->Exec("DELETE FROM scheduled");
}

std::vector<ScheduledNotification> NotificationService::Pending() const {
  std::vector<ScheduledNotification> out;
  if (!db_) return out;
  // The id grows with each insert, so notifications with equal fire times come out in the order
  // they were scheduled.
  auto rows = db_->Prepare(
      "SELECT channel, title, text, small_icon, large_icon, fire_time_ms, intent_data FROM scheduled "
      "ORDER BY fire_time_ms, id");
  while (rows.Step()) out.push_back(ReadRow(rows));
  return out;
}

void NotificationService::DeliverDue() {
  const double now = engine_.time().unscaledTime();
  if (now < nextCheck_ || !db_) return;
  // nextCheck_ starts at 0, so the first check does not wait out the interval and picks up what
  // fell due between runs. After that a notification can appear up to about a second late.
  nextCheck_ = now + kCheckSeconds;
  // Read once and bound to both the SELECT and the DELETE. With a later time in the DELETE, a row
  // due 1 ms after the SELECT's limit would be removed without being delivered.
  const int64_t wallNow = Now();
  auto due = db_->Prepare(
      "SELECT channel, title, text, small_icon, large_icon, fire_time_ms, intent_data FROM scheduled "
      "WHERE fire_time_ms <= ?1 ORDER BY fire_time_ms, id");
  due.Bind(1, wallNow);
  std::vector<ScheduledNotification> fired;
  while (due.Step()) fired.push_back(ReadRow(due));
  if (fired.empty()) return;
  auto remove = db_->Prepare("DELETE FROM scheduled WHERE fire_time_ms <= ?1");
  remove.Bind(1, wallNow);
  remove.Run();
  for (auto& n : fired) {
    if (showOnDesktop_) {
      // Made at the first notification to show, so a run that only logs never creates a notifier.
      if (!desktop_) desktop_ = std::make_unique<engine::DesktopNotifier>(kDesktopAppName);
      desktop_->Show(n.title, n.text);
    } else {
      engine::LogInfo("notification (sandbox) due: {}: {}", n.title, n.text);
    }
    delivered_.push_back(std::move(n));
  }
}

}  // namespace sdk
