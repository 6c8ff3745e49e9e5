#pragma once
// A clip: a length, a loop flag, events at given times and, for props, transform curves.
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/TransformCurve.h"

namespace engine {

class Json;
class JsonReadContext;
class SceneNode;

class AnimationClip {
 public:
  /// Shortest accepted length; a zero-length clip would loop forever in one frame.
  static constexpr float kMinLength = 1e-3f;

  std::string name;
  float length = 1;
  bool loop = false;
  /// Sorted by time, each within [0, length].
  std::vector<AnimationEvent> events;
  std::vector<TransformCurve> curves;

  /// Reads a clip object; problems are recorded in `ctx` at their place and the sound parts kept.
  static AnimationClip Read(const Json& json, JsonReadContext& ctx);

  /// The clip time of a playback position: wrapped for looping clips, clamped otherwise.
  float ClipTime(double playbackTime) const;
  /// Poses the nodes below `root` that the curves name, at a playback position.
  void Sample(SceneNode& root, double playbackTime) const;
  /// The events playback passes going from `from` to `to` (playback seconds, which grow past
  /// the length on looping clips), in the order they are passed: (from, to] forwards,
  /// [to, from) backwards; `includeFrom` also takes events exactly at `from` (a fresh start).
  /// At most `maxEvents` are listed; returns false when more were due.
  bool EventsPassed(double from, double to, bool includeFrom, std::vector<const AnimationEvent*>& out,
                    size_t maxEvents = 4096) const;
};

}  // namespace engine
