/*
 * Builds tweens from two callbacks: one records the starting state, the other writes the value for
 * the current progress. The two are separate closures, so the start lives in a `shared_ptr` that
 * both hold, and the first must run before the second. Because the start is read there and not at
 * creation, a node may still move before its tween begins. Node tweens pass through `NodeTween`,
 * which ties them to the node; their closures hold it by raw pointer and must not run after its
 * destruction.
 */
#include "engine/tween/NodeTweens.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {
TweenEngine& EngineOf(SceneNode& node) {
  return node.scene().engine().tweens();
}

TweenHandle NodeTween(SceneNode& node, float duration, std::function<void()> begin,
                      std::function<void(float, float)> apply) {
  auto handle = EngineOf(node).Function(duration, std::move(begin), std::move(apply));
  handle.SetTarget(&node, &node);
  return handle;
}

Vec3 GetPos(const SceneNode& n, bool local) {
  return local ? n.localPosition() : n.position();
}
void SetPos(SceneNode& n, const Vec3& p, bool local) {
  if (local)
    n.SetLocalPosition(p);
  else
    n.SetPosition(p);
}
}  // namespace

TweenHandle TweenMove(SceneNode& node, const Vec3& to, float duration, bool local) {
  auto from = std::make_shared<Vec3>();
  SceneNode* n = &node;
  return NodeTween(
      node, duration, [=] { *from = GetPos(*n, local); },
      [=](float e, float) { SetPos(*n, *from + (to - *from) * e, local); });
}

TweenHandle TweenMoveAxis(SceneNode& node, int axis, float to, float duration, bool local) {
  auto from = std::make_shared<float>();
  SceneNode* n = &node;
  // Out-of-range axes are clamped, so 5 means z.
  axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  return NodeTween(
      node, duration, [=] { *from = GetPos(*n, local)[axis]; },
      [=](float e, float) {
        // The position is read afresh at every step and only one component replaced, so tweens on
        // other axes can run on the same node at once.
        Vec3 p = GetPos(*n, local);
        p[axis] = *from + (to - *from) * e;
        SetPos(*n, p, local);
      });
}

TweenHandle TweenScale(SceneNode& node, const Vec3& to, float duration) {
  auto from = std::make_shared<Vec3>();
  SceneNode* n = &node;
  return NodeTween(
      node, duration, [=] { *from = n->localScale(); },
      [=](float e, float) { n->SetLocalScale(*from + (to - *from) * e); });
}

// `glm::slerp` negates one end when the quaternions lie more than a half-turn apart in sign, so
// the node takes the shorter way round.
TweenHandle TweenRotate(SceneNode& node, const Quat& to, float duration, bool local) {
  auto from = std::make_shared<Quat>();
  SceneNode* n = &node;
  return NodeTween(
      node, duration, [=] { *from = local ? n->localRotation() : n->rotation(); },
      [=](float e, float) {
        // Overshooting eases go past the target: extrapolate along the same arc.
        const Quat q = glm::slerp(*from, to, e);
        if (local)
          n->SetLocalRotation(q);
        else
          n->SetRotation(q);
      });
}

TweenHandle TweenRotate(SceneNode& node, const Vec3& eulerTo, float duration, RotateMode mode, bool local) {
  // A quaternion can't hold whole turns: a target of 370 degrees ends up as 10 here.
  if (mode == RotateMode::Fast) return TweenRotate(node, QuatFromEuler(eulerTo), duration, local);
  auto fromEuler = std::make_shared<Vec3>();
  auto fromQuat = std::make_shared<Quat>();
  SceneNode* n = &node;
  return NodeTween(
      node, duration,
      [=] {
        *fromQuat = local ? n->localRotation() : n->rotation();
        *fromEuler = EulerFromQuat(*fromQuat);
      },
      [=](float e, float) {
        // `FastBeyond360` blends angles, so going from 0 to 720 passes 360 at the halfway point.
        // The two adding modes scale the added angles from zero, so 90 degrees is 45 at half
        // progress. Multiplying on the right turns about the node's own axes, on the left about
        // the fixed axes of the space, which is the parent's when `local` is set.
        Quat q;
        if (mode == RotateMode::FastBeyond360)
          q = QuatFromEuler(*fromEuler + (eulerTo - *fromEuler) * e);
        else if (mode == RotateMode::LocalAxisAdd)
          q = *fromQuat * QuatFromEuler(eulerTo * e);
        else
          q = QuatFromEuler(eulerTo * e) * *fromQuat;
        if (local)
          n->SetLocalRotation(q);
        else
          n->SetRotation(q);
      });
}

TweenHandle TweenJump(SceneNode& node, const Vec3& to, float power, int numJumps, float duration, bool local) {
  auto from = std::make_shared<Vec3>();
  SceneNode* n = &node;
  const int jumps = numJumps < 1 ? 1 : numJumps;
  auto handle = NodeTween(
      node, duration, [=] { *from = GetPos(*n, local); },
      [=](float e, float t) {
        // Each hop is a parabola on top of the eased straight line; hops follow linear time.
        const float hop = t * static_cast<float>(jumps);
        const float f = hop - std::floor(hop);
        // The factor 4 makes the peak equal `power`, since f * (1 - f) is at most 0.25. With two
        // jumps and a power of 1, t = 0.25 gives f = 0.5 and a lift of 1, and t = 0.5 touches the
        // line again.
        const float lift = t >= 1 ? 0 : 4 * power * f * (1 - f);
        Vec3 p = *from + (to - *from) * e;
        p.y += lift;
        SetPos(*n, p, local);
      });
  handle.SetEase(Ease::Linear);
  return handle;
}

TweenHandle TweenShakePosition(SceneNode& node, float duration, const Vec3& strength, int vibrato, float randomness,
                               bool snapping, bool fadeOut) {
  auto start = std::make_shared<Vec3>();
  auto offsets = std::make_shared<std::vector<Vec3>>();
  SceneNode* n = &node;
  Random* random = &node.scene().engine().random();
  // A vibrato of 10 over half a second gives 5 shakes. At least one remains for tiny or negative
  // durations.
  const int shakes = std::max(1, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.0f)));
  auto handle = NodeTween(
      node, duration,
      [=] {
        *start = n->localPosition();
        // The path is rebuilt from scratch whenever the start callback runs, with zero offsets at
        // both ends so that the motion leaves from and returns to the start.
        offsets->clear();
        offsets->push_back(Vec3(0));
        Vec3 dir(1, 0, 0);
        for (int i = 0; i < shakes; ++i) {
          // Each shake turns away from the last by up to `randomness` degrees.
          const float yaw = glm::radians(random->Range(-randomness, randomness) + 180.0f);
          const float pitch = glm::radians(random->Range(-randomness, randomness) * 0.5f);
          dir = glm::normalize(QuatFromEuler(glm::degrees(Vec3(pitch, yaw, 0))) * dir);
          // With 5 shakes the fading amplitudes are 1, 0.8, 0.6, 0.4 and 0.2. `strength`
          // multiplies per component, so a zero y keeps the shake level.
          const float amp = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
          offsets->push_back(dir * strength * amp);
        }
        offsets->push_back(Vec3(0));
      },
      [=](float, float t) {
        const float pos = t * static_cast<float>(offsets->size() - 1);
        // Five shakes make 7 points and 6 segments, so t = 0.5 falls on point 3. The cap at the
        // last segment lets t = 1 reach the final point with f = 1 instead of reading past the
        // end.
        const size_t i = std::min(static_cast<size_t>(pos), offsets->size() - 2);
        const float f = pos - static_cast<float>(i);
        Vec3 p = *start + (*offsets)[i] + ((*offsets)[i + 1] - (*offsets)[i]) * f;
        if (snapping) p = glm::round(p);
        n->SetLocalPosition(p);
      });
  handle.SetEase(Ease::Linear);
  return handle;
}

TweenHandle TweenFloat(TweenEngine& engine, float from, float to, float duration, std::function<void(float)> onUpdate) {
  // No start callback is needed, as `from` is already known when the tween is created.
  return engine.Function(duration, nullptr, [=, onUpdate = std::move(onUpdate)](float e, float) {
    if (onUpdate) onUpdate(from + (to - from) * e);
  });
}

TweenHandle TweenInt(TweenEngine& engine, int from, int to, float duration, std::function<void(int)> onUpdate) {
  return engine.Function(duration, nullptr, [=, onUpdate = std::move(onUpdate)](float e, float) {
    // Rounds to the nearest integer, halves away from zero: from 0 to 3 at e = 0.5 gives 2.
    if (onUpdate) onUpdate(static_cast<int>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * e)));
  });
}

float TweenEasedValue(float from, float to, float fraction, Ease ease) {
  return from + (to - from) * EaseValue(ease, fraction);
}

float TweenEasedValue(float from, float to, float fraction, const EaseCurve& curve) {
  // An empty curve means linear. Unlike the `Ease` overload, `fraction` isn't clamped here: 10 to
  // 20 at 1.5 gives 25 without a curve.
  return from + (to - from) * (curve ? curve(fraction) : fraction);
}

}  // namespace engine
