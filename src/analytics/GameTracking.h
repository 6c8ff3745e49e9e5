#pragma once
// The game's analytics events. So far only the progress reports the economy and the day loop
// make are here, and they only log and start their counters again; building and sending the
// events comes with the analytics work.

namespace Game::Scripts {

class GameTracking {
 public:
  /// Right after a level-up.
  static void LevelStart();
  /// A level-up, before the level rises: reports and zeroes the level counters.
  static void LevelEnd(int currentLevel);
  /// A new day has begun.
  static void DayStart();
  /// The day report closed, before the day count rises: reports and zeroes the day counters.
  static void DayEnd(int currentDay);
};

}  // namespace Game::Scripts
