#pragma once
// The day clock: advances the sky's hour while the day runs, writes the day and time on the HUD
// and offers the end-of-day button once per day when the day is over and the store is empty.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {

class GameManager;
namespace GamePlay {
class SkyTime;
}

class DayNightCycle : public engine::Component {
 public:
  /// Game hours per second of game time while the clock runs.
  float timeSpeed = 0.02f;
  bool canUpdateTime = false;
  /// The player was told, this day, that the day ends only once the customers have left.
  bool toldCustomersStay = false;
  engine::Ref<GameManager> gameManager;
  engine::Ref<GamePlay::SkyTime> skyTime;

  float hour() const;
  void SetHour(float hour);
  /// Hour 8, clock running.
  void SetNewDay();
  /// One frame of the clock: advance, redraw, offer the end of the day.
  void UpdateDayTimeUI();
  /// "HH : MM" with the minutes rounded down to a multiple of five.
  static std::string TimeText(float hour);

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("timeSpeed", timeSpeed);
    v("skyTime", skyTime);
  }

 private:
  // What the HUD's day and time labels show now.
  engine::Ref<engine::Label> shownDayLabel_;
  int shownDay_ = 0;
  uint64_t shownTexts_ = 0;
  std::string shownDayKey_;
  engine::Ref<engine::Label> shownTimeLabel_;
  std::pair<int, int> shownTime_{-1, -1};
};

}  // namespace Game::Scripts
