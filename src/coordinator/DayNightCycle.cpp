#include "src/coordinator/DayNightCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/locale/Localization.h"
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
  toldCustomersStay = false;
}

namespace {

// The hour and minute the clock shows for hour `h`: the minutes rounded down to a multiple of five.
std::pair<int, int> ShownTime(float h) {
  const float m = h * 60;
  const int hours = static_cast<int>(std::floor(m / 60));
  int minutes = static_cast<int>(std::floor(std::fmod(m, 60.0f)));
  minutes = 10 * (minutes / 10) + (minutes % 10 >= 5 ? 5 : 0);
  return {hours, minutes};
}

}  // namespace

std::string DayNightCycle::TimeText(float h) {
  const auto [hours, minutes] = ShownTime(h);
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
  // The texts are made again only when what they show changes: formatting them every frame
  // would allocate every frame.
  if (engine::Label* label = hud ? hud->textDay.get() : nullptr) {
    const int day = PlayerDataPref::endDayData().passDay;
    const uint64_t texts = engine().RequireService<engine::Localization>().changes();
    if (shownDayLabel_.get() != label || day != shownDay_ || texts != shownTexts_ || hud->textDayKey != shownDayKey_) {
      MainUI::UIController::SetLocalized(label, hud->textDayKey, day);
      shownDayLabel_ = label;
      shownDay_ = day;
      shownTexts_ = texts;
      shownDayKey_ = hud->textDayKey;
    }
  }
  float h = hour();
  if (canUpdateTime) {
    h = std::min(h + timeSpeed * static_cast<float>(time().deltaTime()), 24.0f);
    SetHour(h);
    if (h >= 24) canUpdateTime = false;
  }
  const float m = h * 60;
  if (engine::Label* label = hud ? hud->textTime.get() : nullptr) {
    if (shownTimeLabel_.get() != label || ShownTime(h) != shownTime_) {
      label->text = TimeText(h);
      shownTimeLabel_ = label;
      shownTime_ = ShownTime(h);
    }
  }
  GameManager* gm = gameManager.get();
  if (!gm || gm->isShowEndDay || !(m >= 1440 || m <= 0)) return;
  GamePlay::MyStore* store = gm->store.get();
  const bool empty = !store || std::none_of(store->currentCustomers.begin(), store->currentCustomers.end(),
                                            [](const auto& c) { return bool(c); });
  if (!empty) {
    // Otherwise the clock just stops at midnight with no word of why the day does not end.
    if (hud && !toldCustomersStay) hud->ShowMessage("_customersStillShopping", hud->red);
    toldCustomersStay = true;
    return;
  }
  gm->isShowEndDay = true;
  if (hud) hud->ActiveBtnEndDay(true);
}

}  // namespace Game::Scripts
