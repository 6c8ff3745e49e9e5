#include "src/tern_library/common/TweenHelper.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace Tern_Library::Common {

using engine::SceneNode;
using engine::TweenHandle;
using engine::Vec3;

namespace {

// The asset and the one-time set-up belong to an engine, so a new engine (a test) starts fresh.
struct TweenHelperSetup final : engine::EngineService {
  explicit TweenHelperSetup(engine::Engine& e) {
    asset = e.assets().Load<TweenHelper>(TweenHelper::kAssetName);
    if (!asset)
      engine::LogError("TweenHelper: create the configuration asset \"{}\" (assets/resources/{}.json)",
                       TweenHelper::kAssetName, TweenHelper::kAssetName);
    // The engine's tweens are never recycled, stop by themselves when their target goes (what a
    // safe mode gives) and grow as needed, so there is nothing to configure beyond the asset.
  }
  TweenHelper* asset = nullptr;
};

engine::Engine& EngineOf(SceneNode& node) {
  engine::Engine& e = node.scene().engine();
  e.RequireService<TweenHelperSetup>();
  return e;
}

engine::Engine* CurrentEngine() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    engine::LogError("TweenHelper used without a running engine");
    return nullptr;
  }
  e->RequireService<TweenHelperSetup>();
  return e;
}

TweenHandle Clocked(TweenHandle handle, bool unscaled) {
  handle.SetUpdate(unscaled);
  return handle;
}

void SetPosition(SceneNode& node, const Vec3& p, bool local) {
  if (local)
    node.SetLocalPosition(p);
  else
    node.SetPosition(p);
}

Vec3 PositionOf(const SceneNode& node, bool local) { return local ? node.localPosition() : node.position(); }

void SetAxis(SceneNode& node, int axis, float value, bool local) {
  Vec3 p = PositionOf(node, local);
  p[axis] = value;
  SetPosition(node, p, local);
}

}  // namespace

TweenHelper* TweenHelper::Ins() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->RequireService<TweenHelperSetup>().asset : nullptr;
}

void TweenHelper::Setup() { Ins(); }

float TweenHelper::DurationFromVelocity(float distance, float velocity) {
  if (!(velocity > 0)) {
    // A zero or negative speed would never arrive (or divide by zero): arrive at once instead.
    engine::LogError("TweenHelper: velocity must be positive, got {}", velocity);
    return 0;
  }
  return std::abs(distance) / velocity;
}

// ---- scale -------------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, const Vec3& to, float duration, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenScale(trans, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                        bool isUsingUnscaleTime) {
  trans.SetLocalScale(start);
  return TweenScaleTime(trans, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(start), Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScale(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScale(SceneNode& trans, float start, float to, float duration,
                                    bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(start), Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleY(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  auto from = std::make_shared<float>();
  SceneNode* n = &trans;
  auto handle = EngineOf(trans).tweens().Function(
      duration, [=] { *from = n->localScale().y; },
      [=](float e, float) {
        Vec3 s = n->localScale();
        s.y = *from + (to - *from) * e;
        n->SetLocalScale(s);
      });
  handle.SetTarget(&trans, &trans);
  return Clocked(handle, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleY(SceneNode& trans, float start, float to, float duration,
                                     bool isUsingUnscaleTime) {
  Vec3 s = trans.localScale();
  s.y = start;
  trans.SetLocalScale(s);
  return TweenScaleY(trans, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleVelocity(SceneNode& trans, float to, float velocity, bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - trans.localScale().x, velocity);
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleVelocity(SceneNode& trans, float start, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  trans.SetLocalScale(Vec3(start));
  return TweenScaleVelocity(trans, to, velocity, isUsingUnscaleTime);
}

// ---- position ----------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenMoveTime(SceneNode& trans, const Vec3& to, float duration, bool isLocal,
                                       bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenMove(trans, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveTime(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                       bool isLocal, bool isUsingUnscaleTime) {
  SetPosition(trans, start, isLocal);
  return TweenMoveTime(trans, to, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocity(SceneNode& trans, const Vec3& to, float velocity, bool isLocal,
                                           bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(glm::length(to - PositionOf(trans, isLocal)), velocity);
  return TweenMoveTime(trans, to, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocity(SceneNode& trans, const Vec3& start, const Vec3& to, float velocity,
                                           bool isLocal, bool isUsingUnscaleTime) {
  SetPosition(trans, start, isLocal);
  return TweenMoveVelocity(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityX(SceneNode& trans, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - PositionOf(trans, isLocal).x, velocity);
  EngineOf(trans);
  return Clocked(engine::TweenMoveAxis(trans, 0, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityX(SceneNode& trans, float start, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  SetAxis(trans, 0, start, isLocal);
  return TweenMoveVelocityX(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityY(SceneNode& trans, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - PositionOf(trans, isLocal).y, velocity);
  EngineOf(trans);
  return Clocked(engine::TweenMoveAxis(trans, 1, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityY(SceneNode& trans, float start, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  SetAxis(trans, 1, start, isLocal);
  return TweenMoveVelocityY(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

// ---- jumps -------------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenJumpTime(SceneNode& trans, const Vec3& to, float jumpPower, int numJump,
                                       float duration, bool isLocal, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenJump(trans, to, jumpPower, numJump, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpTime(SceneNode& trans, const Vec3& start, const Vec3& to, float jumpPower,
                                       int numJump, float duration, bool isLocal, bool isUsingUnscaleTime) {
  trans.SetPosition(start);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpVelocity(SceneNode& trans, const Vec3& to, float jumpPower, int numJump,
                                           float velocity, bool isLocal, bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(glm::length(to - trans.position()), velocity);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpVelocity(SceneNode& trans, const Vec3& start, const Vec3& to, float jumpPower,
                                           int numJump, float velocity, bool isLocal, bool isUsingUnscaleTime) {
  trans.SetPosition(start);
  return TweenJumpVelocity(trans, to, jumpPower, numJump, velocity, isLocal, isUsingUnscaleTime);
}

// ---- rotation and shake ------------------------------------------------------------------------

TweenHandle TweenHelper::TweenRotate(SceneNode& trans, const Vec3& to, float duration, engine::RotateMode mode,
                                     bool isLocal, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenRotate(trans, to, duration, mode, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenRotate(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                     engine::RotateMode mode, bool isLocal, bool isUsingUnscaleTime) {
  if (isLocal)
    trans.SetLocalEulerAngles(start);
  else
    trans.SetEulerAngles(start);
  return TweenRotate(trans, to, duration, mode, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenShake(SceneNode& trans, float duration, float strength, int vibrato, float randomness,
                                    bool snapping, bool fadeOut, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenShakePosition(trans, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut),
                 isUsingUnscaleTime);
}

// ---- calls and values --------------------------------------------------------------------------

TweenHandle TweenHelper::TweenDelay(float delayTime, std::function<void()> callback, bool isUsingUnscaleTime) {
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return e->tweens().DelayedCall(delayTime, std::move(callback), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenIntTime(int from, int to, float duration, std::function<void(int)> onUpdate) {
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return engine::TweenInt(e->tweens(), from, to, duration, std::move(onUpdate));
}

TweenHandle TweenHelper::TweenIntVelocity(int from, int to, float velocity, std::function<void(int)> onUpdate) {
  return TweenIntTime(from, to, DurationFromVelocity(static_cast<float>(to - from), velocity), std::move(onUpdate));
}

TweenHandle TweenHelper::TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate) {
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return engine::TweenFloat(e->tweens(), from, to, duration, std::move(onUpdate));
}

TweenHandle TweenHelper::TweenFloatVelocity(float from, float to, float velocity,
                                            std::function<void(float)> onUpdate) {
  return TweenFloatTime(from, to, DurationFromVelocity(to - from, velocity), std::move(onUpdate));
}

float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease) {
  return engine::TweenEasedValue(from, to, lifetimePercentage, ease);
}

float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage, const engine::EaseCurve& curve) {
  return engine::TweenEasedValue(from, to, lifetimePercentage, curve);
}

void TweenHelper::KillTween(TweenHandle tween) {
  if (!tween.IsActive()) return;
  tween.Pause();
  tween.Kill(false);
}

void TweenHelper::KillAllTween() {
  if (engine::Engine* e = CurrentEngine()) e->tweens().KillAll(false);
}

// ---- presets -----------------------------------------------------------------------------------

namespace {
// Presets own their sequence through the node, so killing the node's tweens stops it too.
engine::SequenceHandle NodeSequence(SceneNode& node) {
  engine::SequenceHandle s = EngineOf(node).tweens().NewSequence();
  s.SetTarget(&node, &node);
  return s;
}
}  // namespace

TweenHandle TweenHelper::ScaleToShow(SceneNode& obj) {
  return TweenScaleTime(obj, Vec3(0), Vec3(1), 0.4f).SetEase(engine::Ease::OutBack);
}

TweenHandle TweenHelper::ScaleToHide(SceneNode& obj) {
  return TweenScaleTime(obj, Vec3(1), Vec3(0), 0.4f).SetEase(engine::Ease::InBack);
}

engine::SequenceHandle TweenHelper::ShakeFail(SceneNode& trans) {
  engine::SequenceHandle s = NodeSequence(trans);
  s.Append(TweenRotate(trans, Vec3(0, 0, 15), 0.1f, engine::RotateMode::Fast, true));
  s.Append(TweenRotate(trans, Vec3(0, 0, -15), 0.2f, engine::RotateMode::Fast, true));
  s.Append(TweenRotate(trans, Vec3(0, 0, 0), 0.1f, engine::RotateMode::Fast, true));
  return s;
}

engine::SequenceHandle TweenHelper::ScaleConfirm(SceneNode& trans, std::function<void()> onComplete) {
  engine::SequenceHandle s = NodeSequence(trans);
  s.Append(TweenScale(trans, 1.35f, 0.2f));
  s.Append(TweenScale(trans, 1.0f, 0.1f));
  if (onComplete) s.OnComplete(std::move(onComplete));
  return s;
}

TweenHandle TweenHelper::JumpTo(SceneNode& trans, const Vec3& to) { return TweenJumpTime(trans, to, 3, 1, 0.5f); }

engine::SequenceHandle TweenHelper::FallToGroundAnim(SceneNode& trans) {
  EngineOf(trans).tweens().KillTarget(&trans);
  engine::SequenceHandle s = NodeSequence(trans);
  s.Append(TweenScaleTime(trans, Vec3(1.1f, 0.9f, 1), 0.1f));
  s.Append(TweenScaleTime(trans, Vec3(0.9f, 1.1f, 1), 0.1f));
  s.Append(TweenScaleTime(trans, Vec3(1, 1, 1), 0.05f));
  return s;
}

}  // namespace Tern_Library::Common
