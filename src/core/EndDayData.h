#pragma once
// The current day: its number, the hour reached and the day's totals for the end-of-day report.

namespace Game::Scripts {

struct EndDayData {
  /// Day number.
  int passDay = 0;
  /// Hour of day, 0 to 24.
  float time = 0;
  int totalCustomers = 0;
  float totalSpending = 0;
  float totalRev = 0;

  /// A new day `passDay` starting at 08:00 with zero totals.
  static EndDayData NewDay(int passDay) { return {passDay, 8, 0, 0, 0}; }

  template <class V>
  void VisitFields(V& v) {
    v("passDay", passDay);
    v("time", time);
    v("totalCustomers", totalCustomers);
    v("totalSpending", totalSpending);
    v("totalRev", totalRev);
  }
};

}  // namespace Game::Scripts
