#pragma once
// Plays transform clips by name on a prop (a box lid opening and closing): keyframed children,
// sampled at any time, with clip events sent to this node's components.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class AnimationClip;
class AnimationClipSet;
class AnimationSystem;
struct AnimationEvent;

/// One clip at a time, played forwards or backwards at a speed; a non-looping clip stops on its
/// last (or, backwards, first) pose. Stepped every frame by AnimationSystem.
class AnimationPlayer : public Component {
 public:
  /// The clip set asset: animation/<clipSet>.json.
  std::string clipSet;
  /// The clip started when the player is enabled, with `playAutomatically`.
  std::string defaultClip;
  bool playAutomatically = false;

  template <class V>
  void VisitFields(V& v) {
    v("clipSet", clipSet);
    v("defaultClip", defaultClip);
    v("playAutomatically", playAutomatically);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts a clip from its start (or from its end when `speed` is negative) and poses it there;
  /// false (logged once) when there is no such clip.
  bool Play(std::string_view clipName, float speed = 1);
  /// Poses the clip at `time` seconds without firing events, and stops playback there.
  bool Sample(std::string_view clipName, float time);
  /// Stops playback, keeping the current pose.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view clipName) const;
  bool HasClip(std::string_view clipName) const;
  /// The clip last played or sampled, or null.
  const AnimationClip* currentClip() const { return clip_; }
  /// Seconds into the current clip.
  float time() const;
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  /// The event being delivered, for receivers that read its argument; null outside delivery.
  const AnimationEvent* firingEvent() const { return firing_; }

  /// Moves playback on by `deltaTime` seconds: poses the children, then fires the events passed.
  void Step(float deltaTime);

 private:
  AnimationSystem& system() const;
  /// The clip set, loaded on first use and again when `clipSet` changes.
  const AnimationClipSet* Set() const;
  const AnimationClip* FindClip(std::string_view clipName, const char* operation);
  void Pose();

  mutable const AnimationClipSet* set_ = nullptr;
  mutable std::string loadedName_;
  mutable bool loaded_ = false;
  const AnimationClip* clip_ = nullptr;
  double time_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  bool fresh_ = false;
  uint64_t generation_ = 0;
  const AnimationEvent* firing_ = nullptr;
};

}  // namespace engine
