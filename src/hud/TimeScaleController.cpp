#include "src/hud/TimeScaleController.h"

#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::MainUI {

namespace {
TimeScaleController* current = nullptr;
}

TimeScaleController* TimeScaleController::instance() { return current; }

void TimeScaleController::Save() const {
  PlayerDataPref::SetIsX2Time(isX2);
  PlayerDataPref::SetCurrentX2Time(currentTime);
}

void TimeScaleController::Awake() { current = this; }

void TimeScaleController::OnDestroy() {
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts::MainUI
