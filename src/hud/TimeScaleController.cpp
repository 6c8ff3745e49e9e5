/*
 * Runs the timed speed boost: X2OnClick asks for a rewarded video, its callback fills
 * `currentTime`, and StartX2Time raises `gameSpeed` and starts the CountDown routine that later
 * resets both flag and speed. Awake publishes the instance, which other code reads through
 * GameSpeed or the SpeedBoost supplier.
 */
#include "src/hud/TimeScaleController.h"

#include "engine/scene/ComponentRegistry.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"

namespace Game::Scripts::MainUI {

using Tern_Library::NET::AdsManager;
using Tern_Library::NET::ConstValue;

namespace {
TimeScaleController* current = nullptr;
}

TimeScaleController* TimeScaleController::instance() {
  return current;
}

float TimeScaleController::GameSpeed() {
  return current ? current->gameSpeed : 1.0f;
}

void TimeScaleController::X2OnClick() {
  if (isX2) return;
  if (!AdsManager::IsRewardedReady()) {
    if (auto* hud = UIController::Instance()) hud->ShowMessage("_rewardLoadFail", hud->red);
    return;
  }
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  engine::Ref<TimeScaleController> self(this);
  ads->CallRewardAds(ConstValue::Reward::X2Time, [self] {
    TimeScaleController* boost = self.get();
    // Checked again because a boost may have started, or the controller gone, since the click.
    if (!boost || boost->isX2) return;
    boost->isX2 = true;
    boost->currentTime = boost->timeX2;
    boost->StartX2Time();
  });
}

void TimeScaleController::StartX2Time() {
  // Two countdowns at once would take two seconds off per second.
  if (countDown_) StopRoutine(countDown_);
  gameSpeed = 2;
  CommonHelper::HideObject(objX2);
  countDown_ = StartRoutine(CountDown());
}

engine::Routine TimeScaleController::CountDown() {
  while (true) {
    // Waits before counting: from 3 the value goes 2, 1, 0 and the boost ends after the third
    // wait.
    co_await engine::WaitSeconds{1};
    --currentTime;
    if (currentTime <= 0) break;
  }
  isX2 = false;
  gameSpeed = 1;
  CommonHelper::ShowObject(objX2);
  countDown_ = {};
}

void TimeScaleController::Save() const {
  PlayerDataPref::SetIsX2Time(isX2);
  PlayerDataPref::SetCurrentX2Time(currentTime);
}

void TimeScaleController::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("X2OnClick", &TimeScaleController::X2OnClick);
}

void TimeScaleController::Awake() {
  current = this;
  // The supplier calls instance() on each request, so it yields null once the controller is
  // destroyed.
  Supplied<SpeedBoost>::Supply([]() -> SpeedBoost* { return instance(); });
}

void TimeScaleController::OnDestroy() {
  // A newer controller may already have taken over in its Awake; it must not be cleared here.
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts::MainUI
