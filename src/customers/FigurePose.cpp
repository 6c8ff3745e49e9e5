#include "src/customers/FigurePose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/Time.h"

namespace Game::Scripts::GamePlay {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// How fast a limb closes on its wanted angle (per second): a tenth of a second to settle.
constexpr float kEaseRate = 14;
// A walking stride: legs and arms swing this far either way.
constexpr float kStrideLeg = 28, kStrideArm = 20;
// Metres per second at which the stride is full; slower steps swing less.
constexpr float kFullStridePace = 0.8f;

void Turn(engine::SceneNode* limb, float degrees) {
  if (limb) limb->SetLocalEulerAngles({degrees, 0, 0});
}
}  // namespace

FigurePose::Angles FigurePose::PoseOf(std::string_view state, float phase, float stride, bool handingMoney) {
  Angles a;
  const float p = phase - std::floor(phase);
  // A reach rises and falls once over its clip.
  const float reach = std::sin(std::numbers::pi_v<float> * p);
  if (state == "Walk") {
    const float s = std::sin(kTwoPi * p) * std::clamp(stride, 0.0f, 1.0f);
    a.legLeft = kStrideLeg * s;
    a.legRight = -kStrideLeg * s;
    a.armLeft = -kStrideArm * s;
    a.armRight = kStrideArm * s;
  } else if (state == "PickUp_Low" || state == "CrouchIdle") {
    const float r = state == "CrouchIdle" ? 1.0f : reach;
    a.armLeft = a.armRight = -45 * r;
    a.legLeft = a.legRight = -20 * r;
  } else if (state == "PickUp_Medium" || state == "ReturnItem" || state == "LookAround") {
    a.armRight = state == "LookAround" ? -10 : -80 * reach;
  } else if (state == "PickUp_High") {
    a.armRight = -150 * reach;
    a.armLeft = -30 * reach;
  } else if (state == "HandMoney") {
    handingMoney = true;
  } else {
    // Idle: a slow breath in the arms.
    a.armLeft = a.armRight = 3 * std::sin(kTwoPi * p);
  }
  if (handingMoney) a.armRight = -50;
  return a;
}

void FigurePose::OnEnable() {
  shown_ = {};
  placed_ = false;
}

void FigurePose::LateUpdate() {
  const engine::Animator* a = animator.get();
  if (!a) return;
  const float dt = time().deltaTime();
  const engine::Vec3 at = node().position();
  const engine::Vec3 moved = placed_ ? at - lastPosition_ : engine::Vec3(0);
  lastPosition_ = at;
  placed_ = true;
  const float pace = dt > 0 ? std::hypot(moved.x, moved.z) / dt : 0;
  const bool handing = a->HasParameter("Handing Money") && a->GetBool("Handing Money");
  const engine::AnimatorStateInfo state = a->currentStateInfo();
  const Angles want = PoseOf(state.name, state.normalizedTime, pace / kFullStridePace, handing);
  const float k = 1 - std::exp(-kEaseRate * dt);
  const auto ease = [k](float& shown, float wanted) { shown += (wanted - shown) * k; };
  ease(shown_.armLeft, want.armLeft);
  ease(shown_.armRight, want.armRight);
  ease(shown_.legLeft, want.legLeft);
  ease(shown_.legRight, want.legRight);
  Turn(armLeft.get(), shown_.armLeft);
  Turn(armRight.get(), shown_.armRight);
  Turn(legLeft.get(), shown_.legLeft);
  Turn(legRight.get(), shown_.legRight);
}

}  // namespace Game::Scripts::GamePlay
