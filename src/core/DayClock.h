#pragma once
// The day's clock as the world sees it; the coordinator, which owns the day, supplies it.
#include "src/core/Supplied.h"

namespace Game::Scripts {

class DayClock {
 public:
  /// The hour of day, 0 to 24.
  virtual float Hour() const = 0;
  /// Whether the clock runs: it stands still each morning until the store first opens.
  virtual bool DayClockRunning() const = 0;
  /// Game hours per second of game time while the clock runs.
  virtual float HoursPerSecond() const = 0;
  /// The store opened: a clock standing still starts.
  virtual void StartDayClock() = 0;
  /// The day report closed: the next day begins.
  virtual void OnEndDay() = 0;

  /// The supplied clock, or null.
  static DayClock* Current() { return Supplied<DayClock>::Get(); }
  /// The hour, 0 without a clock.
  static float CurrentHour() {
    const DayClock* clock = Current();
    return clock ? clock->Hour() : 0;
  }

 protected:
  ~DayClock() = default;
};

}  // namespace Game::Scripts
