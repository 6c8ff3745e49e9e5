/*
 * Keeps one source's place in its clip and works out its gain, without producing samples. Clip and
 * group are each held as a public name and a cached pointer, looked up again once the name differs
 * from the one last resolved. Play, Pause, Stop and Advance move the source between stopped,
 * playing and paused; playing_ and paused_ are never both true.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Frame deltas summed in floating point can land a hair short of the clip's end.
constexpr double kEndTolerance = 1e-6;
// VoiceMixer.cpp caps pitch at the same value; if the two differed, time_ would drift from what is
// heard.
constexpr float kMaxPitch = 3;
}  // namespace

AudioService& AudioSource::audio() {
  return engine().RequireService<AudioService>();
}

// A failed lookup is remembered as well, so a wrong name is not looked up again until it changes.
const AudioClip* AudioSource::clip() {
  if (clipName != resolvedClip_) {
    const AudioClip* resolved = clipName.empty() ? nullptr : audio().Clip(clipName);
    resolvedClip_ = clipName;
    if (resolved != clip_ && (playing_ || paused_)) Stop();
    clip_ = resolved;
  }
  return clip_;
}

void AudioSource::SetClip(const AudioClip* newClip) {
  if (playing_ || paused_) Stop();
  time_ = 0;
  clip_ = newClip;
  clipName = newClip ? newClip->name : std::string();
  resolvedClip_ = clipName;
}

bool AudioSource::SetClip(const std::string& name) {
  const AudioClip* found = audio().Clip(name);
  if (!found) return false;
  SetClip(found);
  return true;
}

const AudioMixerGroup* AudioSource::outputGroup() {
  if (outputAudioMixerGroup != resolvedGroup_) {
    group_ = outputAudioMixerGroup.empty() ? nullptr : audio().FindGroup(outputAudioMixerGroup);
    resolvedGroup_ = outputAudioMixerGroup;
  }
  return group_;
}

void AudioSource::SetOutputAudioMixerGroup(const AudioMixerGroup* group) {
  group_ = group;
  outputAudioMixerGroup = group ? group->path : std::string();
  resolvedGroup_ = outputAudioMixerGroup;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogWarning("cannot play the disabled audio source on {}", node().path());
    return;
  }
  if (!clip()) {
    LogWarning("audio source on {} has no clip to play", node().path());
    return;
  }
  // A stopped source keeps its time_, so SetTime(2) and then Play starts a long enough clip at 2
  // s.
  if (playing_ || paused_) time_ = 0;
  playId_ = audio().NotePlay();
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = clip();
  const double length = c ? c->length : 0;
  time_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  // The voice already running stands at the old position; a new id makes the device replace it.
  if (playing_ || paused_) playId_ = audio().NextPlayId();
}

float AudioSource::EffectiveGain() {
  if (mute) return 0;
  const float level = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
  const AudioMixerGroup* group = outputGroup();
  return group ? level * group->mixer->EffectiveGain(*group) : level;
}

void AudioSource::Advance(double realSeconds) {
  if (!playing_) return;
  const AudioClip* c = clip();
  if (!c) {
    Stop();
    return;
  }
  outputGroup();
  const double speed = pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f;
  time_ += realSeconds * speed;
  const double length = c->length;
  // This has to come before the fmod below, which gives NaN for a length of zero.
  if (length <= 0) {
    if (loop)
      time_ = 0;
    else
      Stop();
    return;
  }
  if (time_ + kEndTolerance < length) return;
  if (!loop) {
    Stop();
    return;
  }
  // With a 2 s clip, 2.15 wraps to 0.15. A time such as 1.9999995 counts as the end but passes
  // through fmod unchanged, hence the reset to 0 after it.
  time_ = std::fmod(time_, length);
  if (time_ + kEndTolerance >= length) time_ = 0;
}

void AudioSource::Awake() {
  // Resolve now so a missing clip or group is reported when the scene loads.
  clip();
  outputGroup();
}

void AudioSource::OnEnable() {
  if (!registered_) {
    audio().Register(*this);
    registered_ = true;
  }
  // Testing clip() first spares a source without a clip the warning that Play would log.
  if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) {
    // During engine teardown the service may already be gone.
    if (auto* service = engine().Service<AudioService>()) service->Unregister(*this);
    registered_ = false;
  }
}

}  // namespace engine
