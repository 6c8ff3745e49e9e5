// The reminder calendar: which entries a start schedules by its hour and when they fire, one
// calendar across restarts, and due reminders leaving the schedule.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "sdk/notifications/NotificationService.h"
#include "src/tern_library/services/NotificationControl.h"
#include "tests/support/EngineTest.h"

using grocer::testing::TempDir;
using Tern_Library::NET::Noti::NotificationControl;

namespace {

// Today (local) at hh:mm:ss, in milliseconds since the epoch.
int64_t TodayAt(int hour, int minute, int second = 0) {
  // The date comes from the real clock and the time of day from the arguments, so tests get a
  // fixed hour on whatever day they run.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies at the new hour; the
  // flag copied from the present moment could be wrong for it and shift the result by an hour.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm)) * 1000;
}

struct LocalTime {
  int dayOffset;  // from today's date
  int hour, minute, second, ms;
};

LocalTime Local(int64_t ms, int64_t todayMs) {
  // Splits milliseconds into local calendar fields; the fraction of a second is lost here and is
  // taken from the input again in the return value.
  auto civil = [](int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
  };
  const std::tm a = civil(ms);
  std::tm day = civil(todayMs);
  int offset = 0;
  // Counts calendar dates one by one instead of dividing by 24 hours, which would miscount across
  // a daylight saving change. The time must not lie on a date before today's, or the loop would
  // never meet it.
  while (day.tm_year != a.tm_year || day.tm_yday != a.tm_yday) {
    ++offset;
    // mktime normalises the overflow, so 31 January plus one becomes 1 February, and the year
    // rolls over the same way.
    day.tm_mday += 1;
    day.tm_isdst = -1;
    const std::time_t next = std::mktime(&day);
    localtime_r(&next, &day);
  }
  return {offset, a.tm_hour, a.tm_min, a.tm_sec, static_cast<int>(ms % 1000)};
}

class NotificationControlTest : public ::testing::Test {
 protected:
  // A start of the application at `nowMs` on `dataDir`; the calendar is scheduled 2 s later.
  sdk::NotificationService& Start(int64_t nowMs, const std::filesystem::path& dataDir = {}) {
    // The previous engine is closed before another opens the same data directory, as one process
    // ends before the next begins.
    engine_.reset();
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = dataDir;
    engine_ = std::make_unique<engine::Engine>(options);
    auto& service = sdk::NotificationService::Of(*engine_);
    // The service's clock stands still at nowMs while frames advance, so stepping past the 2 s
    // delay cannot push a start over an hour boundary.
    service.SetClock([nowMs] { return nowMs; });
    service.SetShowOnDesktop(false);
    control_ = engine_->scenes().active().CreateNode("Noti")->AddComponent<NotificationControl>();
    auto* control = control_;
    // The texts are set before the first step, in time for the scheduling 2 s later. A test may
    // still change them after Start returns.
    control->txt8h = {"Morning!"};
    control->txt12h = {"Lunch rush", "Noon"};
    control->txt20h = {"Evening"};
    return service;
  }

  std::unique_ptr<engine::Engine> engine_;
  NotificationControl* control_ = nullptr;
};

TEST_F(NotificationControlTest, TheStartsHourDecidesTheSameDayEntries) {
  struct Case {
    int hour, minute;
    std::vector<std::string> sameDay;
  };
  // 14:59 and 15:00 pin the boundary after which nothing is left for the same day. Five past
  // midnight counts as a morning start, like 08:30.
  const Case cases[] = {{8, 30, {"d0", "d0-1"}}, {14, 59, {"d0-2"}}, {15, 0, {}}, {0, 5, {"d0", "d0-1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    auto& service = Start(TodayAt(c.hour, c.minute));
    engine_->StepSeconds(2.1);
    const auto pending = service.Pending();
    // The later days give 27 entries whatever the hour, so 08:30 leads to 29 and 15:00 to 27. The
    // check is fatal because the lines below index into the list.
    ASSERT_EQ(pending.size(), 27 + c.sameDay.size());
    // Indexing relies on Pending listing the same-day entries first, then d1, with d60-2 at the
    // end.
    for (size_t i = 0; i < c.sameDay.size(); ++i) EXPECT_EQ(pending[i].intentData, c.sameDay[i]);
    EXPECT_EQ(pending[c.sameDay.size()].intentData, "d1");
    EXPECT_EQ(pending.back().intentData, "d60-2");
    for (const auto& n : pending) {
      EXPECT_EQ(n.title, "Grocer");
      EXPECT_EQ(n.channel, "default_channel");
      EXPECT_EQ(n.smallIcon, "smallicon");
    }
  }
}

TEST_F(NotificationControlTest, EntriesFireAtTheirLocalTimes) {
  const int64_t today = TodayAt(8, 30);
  auto& service = Start(today);
  engine_->StepSeconds(2.1);
  std::map<std::string, int64_t> at;
  for (const auto& n : service.Pending()) at[n.intentData] = n.fireTimeMs;
  struct Case {
    const char* id;
    LocalTime expected;
  };
  const Case cases[] = {
      {"d0", {0, 12, 0, 28, 800}},  // 0.167 of a day after 08:00
      {"d0-1", {0, 20, 0, 0, 0}},  {"d1", {1, 8, 0, 0, 0}}, {"d7-1", {7, 12, 0, 28, 800}}, {"d60-2", {60, 20, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // at() throws for an id that was not scheduled. A default of zero would be a date in 1970,
    // which Local could never reach by counting forward.
    const LocalTime t = Local(at.at(c.id), today);
    EXPECT_EQ(t.dayOffset, c.expected.dayOffset);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
    EXPECT_EQ(t.ms, c.expected.ms);
  }
}

TEST_F(NotificationControlTest, EachStartReplacesTheCalendarInsteadOfAddingToIt) {
  TempDir dir;
  Start(TodayAt(8, 30), dir.path());
  engine_->StepSeconds(2.1);
  EXPECT_EQ(sdk::NotificationService::Of(*engine_).Pending().size(), 29u);
  // Later the same day: the old calendar goes at start, the new one comes 2 s later.
  auto& again = Start(TodayAt(10, 0), dir.path());
  EXPECT_EQ(again.Pending().size(), 29u);  // kept by the service between runs
  // The first frame alone must cancel the stored calendar, before the new one is due.
  engine_->Step();
  EXPECT_TRUE(again.Pending().empty());
  engine_->StepSeconds(2.1);
  const auto pending = again.Pending();
  // 27 later entries plus d0-2, the one same-day entry for a start at 10:00. Adding to the old
  // calendar would give 57.
  ASSERT_EQ(pending.size(), 28u);
  EXPECT_EQ(pending.front().intentData, "d0-2");
}

TEST_F(NotificationControlTest, ADueReminderIsDeliveredOnceAndLeavesTheSchedule) {
  TempDir dir;
  // A 15:00 start has no same-day entries, so the first pending reminder is d1.
  const int64_t start = TodayAt(15, 0);
  int64_t now = start;
  auto& service = Start(start, dir.path());
  // This clock reads a local variable, which lets the test jump to the next morning without
  // stepping through the night.
  service.SetClock([&now] { return now; });
  engine_->StepSeconds(2.1);
  const int64_t d1 = service.Pending().front().fireTimeMs;
  now = d1 + 500;
  engine_->StepSeconds(2);
  ASSERT_EQ(service.delivered().size(), 1u);
  EXPECT_EQ(service.delivered()[0].intentData, "d1");
  EXPECT_EQ(service.delivered()[0].text, "Morning!");
  EXPECT_EQ(service.Pending().size(), 26u);
  // The clock still stands past d1's time, so a reminder left in the schedule would be delivered a
  // second time here.
  engine_->StepSeconds(2);
  EXPECT_EQ(service.delivered().size(), 1u);
}

TEST_F(NotificationControlTest, MissingTextsSkipTheirEntriesWithAMessage) {
  grocer::testing::LogCapture log;
  auto& service = Start(TodayAt(16, 0));
  control_->txt12h.clear();
  engine_->StepSeconds(2.1);
  // At 16:00 just the 27 later entries remain, and eight of them take their text from the 12h
  // list, which leaves 19.
  EXPECT_EQ(service.Pending().size(), 27u - 8u);
  EXPECT_TRUE(log.Contains("no 12h texts set"));
}

}  // namespace
