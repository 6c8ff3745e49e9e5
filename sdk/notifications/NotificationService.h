#pragma once
// Sandbox local notifications: a test service of our own in place of the phone's notification
// scheduler. Scheduled notifications are kept in <data dir>/notifications.sqlite3, so they
// outlive the run as the phone's do; one that falls due while the game runs is shown on the
// desktop (through its notification service when one is running, labelled as coming from the
// test service) or else written to the log, and leaves the schedule.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"

namespace engine {
class DesktopNotifier;
class SqliteDatabase;
}  // namespace engine

namespace sdk {

struct ScheduledNotification {
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  /// Milliseconds since the epoch.
  int64_t fireTimeMs = 0;
  std::string intentData;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

class NotificationService final : public engine::EngineService {
 public:
  /// The name the desktop shows the notifications under.
  static constexpr const char* kDesktopAppName = "Grocer (test notification service)";

  explicit NotificationService(engine::Engine& engine);
  ~NotificationService() override;
  static NotificationService& Of(engine::Engine& engine) { return engine.RequireService<NotificationService>(); }

  void RegisterChannel(NotificationChannel channel);
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  /// Schedules one notification; a channel that was never registered drops it (logged), as
  /// the phone does.
  void Schedule(ScheduledNotification notification);
  /// Cancels every notification of the application, shown or scheduled.
  void CancelAll();
  /// The schedule, by fire time.
  std::vector<ScheduledNotification> Pending() const;
  /// Notifications that fell due in this run, oldest first.
  const std::vector<ScheduledNotification>& delivered() const { return delivered_; }

  /// Now, in milliseconds since the epoch; tests set a clock of their own.
  int64_t Now() const { return clock_(); }
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  /// Off: due notifications are only logged (tests that must not reach the developer's desktop).
  void SetShowOnDesktop(bool show) { showOnDesktop_ = show; }

 private:
  void DeliverDue();

  engine::Engine& engine_;
  std::unique_ptr<engine::SqliteDatabase> db_;
  std::unique_ptr<engine::DesktopNotifier> desktop_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> delivered_;
  std::function<int64_t()> clock_;
  int systemId_ = 0;
  double nextCheck_ = 0;
  bool showOnDesktop_ = true;
};

}  // namespace sdk
