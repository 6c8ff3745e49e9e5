#pragma once
// Ready-made tweens of scene-node transforms and of plain values. Node tweens use the node as
// their target (TweenEngine::KillTarget(&node)) and stop silently if the node is destroyed.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

class SceneNode;

enum class RotateMode {
  Fast,           // the shortest way to the target rotation
  FastBeyond360,  // Euler angles interpolated, so full turns are kept
  WorldAxisAdd,   // adds the Euler angles around world axes
  LocalAxisAdd,   // adds the Euler angles around local axes
};

TweenHandle TweenMove(SceneNode& node, const Vec3& to, float duration, bool local = false);
TweenHandle TweenMoveAxis(SceneNode& node, int axis, float to, float duration, bool local = false);
TweenHandle TweenScale(SceneNode& node, const Vec3& to, float duration);
TweenHandle TweenRotate(SceneNode& node, const Vec3& eulerTo, float duration, RotateMode mode = RotateMode::Fast,
                        bool local = false);
TweenHandle TweenRotate(SceneNode& node, const Quat& to, float duration, bool local = false);
/// Moves to `to` in `numJumps` hops that rise `power` above the straight line.
TweenHandle TweenJump(SceneNode& node, const Vec3& to, float power, int numJumps, float duration, bool local = false);
/// Shakes the position around where it was and comes back to it.
TweenHandle TweenShakePosition(SceneNode& node, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);

/// A float from `from` to `to`, passed to `onUpdate` at every step (game clock).
TweenHandle TweenFloat(TweenEngine& engine, float from, float to, float duration, std::function<void(float)> onUpdate);
/// An int, rounded from the tweened float, passed to `onUpdate` at every step.
TweenHandle TweenInt(TweenEngine& engine, int from, int to, float duration, std::function<void(int)> onUpdate);

/// A value read when the tween starts and written at every step; `owner` guards its life.
template <class T>
TweenHandle TweenValue(TweenEngine& engine, std::function<T()> get, std::function<void(const T&)> set, T to,
                       float duration, const void* target = nullptr, const Object* owner = nullptr) {
  auto from = std::make_shared<T>();
  auto handle = engine.Function(
      duration, [from, get] { *from = get(); }, [from, set, to](float e, float) { set(*from + (to - *from) * e); });
  handle.SetTarget(target, owner);
  return handle;
}

/// The eased value between `from` and `to` at a fraction of a tween.
float TweenEasedValue(float from, float to, float fraction, Ease ease);
float TweenEasedValue(float from, float to, float fraction, const EaseCurve& curve);

}  // namespace engine
