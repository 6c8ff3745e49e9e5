#pragma once
// A voice on a scene node: plays one clip at a volume and pitch, once or looping, routed to a
// mixer group. Playback runs on real time, so sounds go on (and end) while the game clock is
// paused; a non-looping source stops by itself after length / pitch seconds of playing.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

struct AudioClip;
struct AudioMixerGroup;
class AudioService;

class AudioSource : public Component {
 public:
  /// Name of the clip in the clip catalogue.
  std::string clipName;
  /// 0 to 1.
  float volume = 1;
  /// Playback speed, 0 to 3 (reverse playback is not supported).
  float pitch = 1;
  bool loop = false;
  /// Starts playing whenever the source is enabled.
  bool playOnAwake = true;
  /// Plays on, unheard.
  bool mute = false;
  /// "<mixer>/<group>" ("Main/MUSIC"); a bare group name means the mixer "Main". Empty: no group.
  std::string outputAudioMixerGroup;

  template <class V>
  void VisitFields(V& v) {
    v("clip", clipName);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
  }

  /// The clip, resolved from clipName; null when there is none.
  const AudioClip* clip();
  /// Sets the clip (owned by the audio service or kept alive by the caller); stops playback.
  void SetClip(const AudioClip* clip);
  /// Sets the clip by catalogue name; false (logged) when there is none.
  bool SetClip(const std::string& name);
  /// The mixer group, resolved from outputAudioMixerGroup; null when routed to no group.
  const AudioMixerGroup* outputGroup();
  void SetOutputAudioMixerGroup(const AudioMixerGroup* group);

  /// Starts the clip: from the start when playing or paused, else from time().
  void Play();
  /// Stops and rewinds.
  void Stop();
  void Pause();
  /// Resumes a paused source where it stood.
  void UnPause();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  /// Playback position in seconds.
  float time() const { return static_cast<float>(time_); }
  double preciseTime() const { return time_; }
  /// Changes with every Play and seek while playing, so a device knows to start over.
  uint64_t playId() const { return playId_; }
  /// Seeks; clamped to the clip's length.
  void SetTime(float seconds);
  /// The linear gain heard: volume, mute and the mixer group chain.
  float EffectiveGain();

  /// Advances playback by `realSeconds`; the audio service calls this every frame.
  void Advance(double realSeconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioService& audio();

  const AudioClip* clip_ = nullptr;
  std::string resolvedClip_;
  const AudioMixerGroup* group_ = nullptr;
  std::string resolvedGroup_;
  double time_ = 0;
  uint64_t playId_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool registered_ = false;
};

}  // namespace engine
