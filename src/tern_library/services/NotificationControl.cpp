/*
 * Turns a fixed table of day offsets into scheduled notifications. Start sets up the channel,
 * clears old notifications and, after a short wait, calls PushNotification, which reads the clock
 * once, picks entries with CalendarFor, dates them with FireTime and sends them through
 * MyNotification.
 */
#include "src/tern_library/services/NotificationControl.h"

#include <cmath>
#include <ctime>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "sdk/notifications/NotificationService.h"
#include "src/tern_library/services/MyNotification.h"

namespace Tern_Library::NET::Noti {

namespace {

// Offsets count from 08:00, so 0.167 of a day is 14428.8 seconds, about 12:00, and 0.5 is 20:00.
// The middle number picks the texts and must suit that time.
constexpr NotificationControl::Entry kSameDayMorning[] = {{"d0", 12, 0.167}, {"d0-1", 20, 0.5}};
constexpr NotificationControl::Entry kSameDayNoon[] = {{"d0-2", 20, 0.5}};
constexpr NotificationControl::Entry kFollowingDays[] = {
    {"d1", 8, 1},          {"d1-1", 12, 1.167},   {"d1-2", 20, 1.5},     {"d2", 8, 2},          {"d3", 8, 3},
    {"d5", 8, 5},          {"d7", 8, 7},          {"d7-1", 12, 7.167},   {"d7-2", 20, 7.5},     {"d14", 8, 14},
    {"d14-1", 12, 14.167}, {"d14-2", 20, 14.5},   {"d21", 8, 21},        {"d21-1", 12, 21.167}, {"d21-2", 20, 21.5},
    {"d30", 8, 30},        {"d30-1", 12, 30.167}, {"d30-2", 20, 30.5},   {"d40", 8, 40},        {"d40-1", 12, 40.167},
    {"d40-2", 20, 40.5},   {"d50", 8, 50},        {"d50-1", 12, 50.167}, {"d50-2", 20, 50.5},   {"d60", 8, 60},
    {"d60-1", 12, 60.167}, {"d60-2", 20, 60.5},
};

// The game clock waits while stopped, as the engine's delayed invocation does.
constexpr float kPushDelaySeconds = 2;

int LocalHour(int64_t nowMs) {
  const std::time_t t = static_cast<std::time_t>(nowMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour;
}

}  // namespace

std::vector<NotificationControl::Entry> NotificationControl::CalendarFor(int hour) {
  std::vector<Entry> entries;
  // Same-day entries are picked so that they still lie ahead: before 9 both noon and evening, from
  // 9 to 14 the evening only, from 15 none.
  if (hour < 9)
    entries.assign(std::begin(kSameDayMorning), std::end(kSameDayMorning));
  else if (hour < 15)
    entries.assign(std::begin(kSameDayNoon), std::end(kSameDayNoon));
  entries.insert(entries.end(), std::begin(kFollowingDays), std::end(kFollowingDays));
  return entries;
}

int64_t NotificationControl::FireTime(int64_t nowMs, double offsetDays) {
  const std::time_t t = static_cast<std::time_t>(nowMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  // For 30.167 the date moves by 30 days and the remaining 0.167 is added as milliseconds after
  // 08:00.
  const double wholeDays = std::floor(offsetDays);
  const double fractionMs = std::round((offsetDays - wholeDays) * 86400.0 * 1000.0);
  // The day may run past the end of the month; mktime carries it over, so January 31 plus 1
  // becomes February 1.
  tm.tm_mday += static_cast<int>(wholeDays);
  tm.tm_hour = 8;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  // Lets mktime work out daylight saving for the target date; today's flag could shift 08:00 by an
  // hour.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm)) * 1000 + static_cast<int64_t>(fractionMs);
}

void NotificationControl::Awake() {
  if (!_ins.get()) _ins = this;
  engine().scenes().DontDestroyOnLoad(node());
}

void NotificationControl::Start() {
  MyNotification::CreateChannel();
  MyNotification::CancelAll();
  // The lambda takes the component as a parameter because a capture would die with the temporary
  // lambda while the coroutine is still waiting.
  StartRoutine([](NotificationControl* self) -> engine::Routine {
    co_await engine::WaitSeconds{kPushDelaySeconds};
    self->PushNotification();
  }(this));
}

void NotificationControl::OnDestroy() {
  if (_ins.get() == this) _ins.reset();
}

void NotificationControl::PusNoti(const std::string& t, int64_t dMs, const std::string& id) {
  MyNotification::SendPush(kProductName, t, dMs, id);
}

void NotificationControl::PushNotification() {
  const int64_t now = sdk::NotificationService::Of(engine()).Now();
  for (const Entry& entry : CalendarFor(LocalHour(now))) {
    const auto& texts = entry.texts == 8 ? txt8h : entry.texts == 12 ? txt12h : txt20h;
    // There is no text to pick from an empty set, so only this entry is dropped and the loop goes
    // on.
    if (texts.empty()) {
      engine::LogError("NotificationControl: no {}h texts set; \"{}\" is not scheduled", entry.texts, entry.id);
      continue;
    }
    const auto& text = texts[static_cast<size_t>(engine().random().Range(0, static_cast<int>(texts.size())))];
    PusNoti(text, FireTime(now, entry.offsetDays), entry.id);
  }
}

}  // namespace Tern_Library::NET::Noti
