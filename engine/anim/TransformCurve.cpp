/*
 * Samples keyframed channels at a given time and writes the results to a scene node. Apply calls
 * Evaluate for each channel that has keys; Evaluate finds the two keys around the time and blends
 * them by the fraction between. Keys must be sorted by time, as the search is binary.
 */
#include "engine/anim/TransformCurve.h"

#include <algorithm>

#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

// Index of the first key later than `time`; keys are sorted by time when a clip is read.
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float time) {
  return static_cast<size_t>(
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
      keys.begin());
}

// Keys at 1 and 3 seconds sampled at 1.5 give 0.25. Keys closer than kEpsilon give 1, the later
// key, which avoids dividing by almost zero.
template <class Key>
float Fraction(const Key& a, const Key& b, float time) {
  const float span = b.time - a.time;
  return span > kEpsilon ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

Vec3 TransformCurve::Evaluate(const std::vector<Vec3Key>& keys, float time) {
  if (keys.empty()) return Vec3(0);
  const size_t i = UpperKey(keys, time);
  // These two exits guarantee that both i - 1 and i are valid below.
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const Vec3Key& a = keys[i - 1];
  const Vec3Key& b = keys[i];
  return glm::mix(a.value, b.value, Fraction(a, b, time));
}

Quat TransformCurve::Evaluate(const std::vector<QuatKey>& keys, float time) {
  if (keys.empty()) return Quat(1, 0, 0, 0);
  const size_t i = UpperKey(keys, time);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const QuatKey& a = keys[i - 1];
  const QuatKey& b = keys[i];
  return glm::normalize(glm::slerp(a.value, b.value, Fraction(a, b, time)));
}

void TransformCurve::Apply(SceneNode& target, float time) const {
  if (!position.empty()) target.SetLocalPosition(Evaluate(position, time));
  if (!rotation.empty()) target.SetLocalRotation(Evaluate(rotation, time));
  if (!scale.empty()) target.SetLocalScale(Evaluate(scale, time));
}

}  // namespace engine
