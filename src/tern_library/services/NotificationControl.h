#pragma once
// Schedules the fixed calendar of reminder notifications at every start, after cancelling what
// the last start scheduled: from today's 08:00 local time, same-day entries by the hour of the
// start, then the following days' entries up to day 60, each with a text picked at random from
// the morning, noon or evening texts set in the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Tern_Library::NET::Noti {

class NotificationControl : public engine::Component {
 public:
  /// The title of every notification: the application's product name.
  static constexpr const char* kProductName = "Grocer";

  /// One entry of the calendar.
  struct Entry {
    const char* id;
    /// 8, 12 or 20: which texts.
    int texts;
    double offsetDays;
  };

  static NotificationControl* Ins() { return _ins.get(); }

  std::vector<std::string> txt8h;
  std::vector<std::string> txt12h;
  std::vector<std::string> txt20h;

  /// `t` at `dMs` (milliseconds since the epoch) with intent data `id`.
  void PusNoti(const std::string& t, int64_t dMs, const std::string& id);
  /// Schedules the calendar from now on the notification service's clock.
  void PushNotification();
  /// The entries a start at local hour `hour` schedules, in order.
  static std::vector<Entry> CalendarFor(int hour);
  /// Today's 08:00:00 local time of `nowMs`, plus `offsetDays` counted on the local calendar
  /// (whole days move the date, the fraction is exact seconds), in milliseconds since the epoch.
  static int64_t FireTime(int64_t nowMs, double offsetDays);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("txt8h", txt8h);
    v("txt12h", txt12h);
    v("txt20h", txt20h);
  }

 private:
  static inline engine::Ref<NotificationControl> _ins;
};

}  // namespace Tern_Library::NET::Noti
