#include "src/floor/BoxReward.h"

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/indicators/DirectionIndicatorRegistry.h"

namespace Game::Scripts::GamePlay {

void BoxReward::Awake() {
  if (auto* cam = engine::Camera::Main()) cameraTransform = &cam->node();
}

void BoxReward::Redraw() {
  if (auto* t = textTime.get(); t && currentBox) t->text = CommonHelper::FormatMinutesSeconds(currentBox->rewardTime);
}

void BoxReward::StartCountDown() {
  Redraw();
  if (countDown_) StopRoutine(countDown_);
  // The label gets an on-screen marker while it is off-screen, so a free box is not missed.
  Indicators::DirectionIndicatorRegistry::CreateDirectionIndicator(&node(), Indicators::IndicatorKind::HideWaypoint2);
  countDown_ = StartRoutine(CountDown());
}

engine::Routine BoxReward::CountDown() {
  while (currentBox && currentBox->rewardTime > 0) {
    co_await engine::WaitRealSeconds{1};
    if (!currentBox) co_return;
    currentBox->rewardTime -= 1;
    Redraw();
  }
  // A box in the player's hands is being claimed (its video may still be playing): it leaves
  // only once put down, unless the reward turns it into an ordinary box first.
  while (Held()) co_await engine::NextFrame{};
  countDown_ = {};
  if (!currentBox || !currentBox->isReward) co_return;
  if (auto* d = DeliveryManager::instance()) d->haveRewardBox = false;
  if (CardBox* box = currentBox.get()) box->RemoveBox();
}

bool BoxReward::Held() const {
  return currentBox && currentBox->InPlayersHands();
}

void BoxReward::OnDisable() {
  countDown_ = {};
}

void BoxReward::LateUpdate() {
  engine::SceneNode* cam = cameraTransform.get();
  if (!cam) return;
  const engine::Vec3 d = cam->position() - node().position();
  if (std::abs(d.x) < 1e-5f && std::abs(d.z) < 1e-5f) return;
  // Turn about the vertical axis only, so the text stays upright.
  const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  node().SetEulerAngles({0, yaw, 0});
}

}  // namespace Game::Scripts::GamePlay
