#pragma once
// Keyframed local position, rotation and scale of one node below an animated root.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneNode;

/// A vector key: a value at a time in seconds.
struct Vec3Key {
  float time = 0;
  Vec3 value{0, 0, 0};

  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("value", value);
  }
};

/// A rotation key (read as Euler degrees, kept as a rotation).
struct QuatKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

/// The animated channels of one node, found by `path` relative to the animated root ("" is the
/// root itself). Channels without keys are left alone.
class TransformCurve {
 public:
  std::string path;
  std::vector<Vec3Key> position;
  std::vector<QuatKey> rotation;
  std::vector<Vec3Key> scale;

  /// Sets the node's local channels to their values at `time`: linear between keys (spherical
  /// for rotations), held before the first key and after the last.
  void Apply(SceneNode& target, float time) const;
  static Vec3 Evaluate(const std::vector<Vec3Key>& keys, float time);
  static Quat Evaluate(const std::vector<QuatKey>& keys, float time);
};

}  // namespace engine
