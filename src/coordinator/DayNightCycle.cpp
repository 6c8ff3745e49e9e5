#include "src/coordinator/DayNightCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/locale/NumberFormat.h"
#include "engine/ui/Label.h"
#include "src/coordinator/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Customer.h"
#include "src/floor/MyStore.h"
#include "src/floor/SkyTime.h"
#include "src/hud/UIController.h"

namespace Game::Scripts {

float DayNightCycle::hour() const {
  return skyTime ? skyTime->hour : 0;
}

void DayNightCycle::SetHour(float h) {
  if (auto* sky = skyTime.get()) sky->hour = h;
}

void DayNightCycle::SetNewDay() {
  SetHour(8);
  canUpdateTime = true;
}

std::string DayNightCycle::TimeText(float h) {
  const float m = h * 60;
  const int hours = static_cast<int>(std::floor(m / 60));
  int minutes = static_cast<int>(std::floor(std::fmod(m, 60.0f)));
  minutes = 10 * (minutes / 10) + (minutes % 10 >= 5 ? 5 : 0);
  return engine::NumberFormat::TwoDigits(hours) + " : " + engine::NumberFormat::TwoDigits(minutes);
}

void DayNightCycle::Start() {
  gameManager = GameManager::instance;
  if (!skyTime) skyTime = scene().FindComponent<GamePlay::SkyTime>(true);
  float saved = PlayerDataPref::endDayData().time;
  // A broken record must not stop the clock for good or run it backwards.
  if (!std::isfinite(saved) || saved < 0 || saved > 24) saved = 8;
  SetHour(saved);
}

void DayNightCycle::Update() {
  UpdateDayTimeUI();
}

void DayNightCycle::UpdateDayTimeUI() {
  auto* hud = MainUI::UIController::Instance();
  if (hud)
    MainUI::UIController::SetLocalized(hud->textDay.get(), hud->textDayKey, PlayerDataPref::endDayData().passDay);
  float h = hour();
  if (canUpdateTime) {
    h = std::min(h + timeSpeed * static_cast<float>(time().deltaTime()), 24.0f);
    SetHour(h);
    if (h >= 24) canUpdateTime = false;
  }
  const float m = h * 60;
  if (hud)
    if (auto* label = hud->textTime.get()) label->text = TimeText(h);
  GameManager* gm = gameManager.get();
  if (!gm || gm->isShowEndDay || !(m >= 1440 || m <= 0)) return;
  GamePlay::MyStore* store = gm->store.get();
  const bool empty = !store || std::none_of(store->currentCustomers.begin(), store->currentCustomers.end(),
                                            [](const auto& c) { return bool(c); });
  if (!empty) return;
  gm->isShowEndDay = true;
  if (hud) hud->ActiveBtnEndDay(true);
}

}  // namespace Game::Scripts
