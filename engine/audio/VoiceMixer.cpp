/*
 * Mixes voices into stereo floats, changing its set of voices through Apply and producing sound in
 * Render. Apply only sets targets for a playing voice; Mix moves the gain towards them frame by
 * frame and reports when the voice has ended, whereupon Render drops it. The class takes no lock,
 * so Apply and Render must not run at the same time.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr float kMaxPitch = 3;

float SaneGain(float gain) {
  return gain > 0 ? std::min(gain, 16.0f) : 0.0f;  // NaN reads as silence
}
}  // namespace

VoiceMixer::VoiceMixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)),
      rampPerFrame_(static_cast<float>(1.0 / (kRampSeconds * static_cast<double>(outputRate_)))) {
  voices_.reserve(64);
}

VoiceMixer::Voice* VoiceMixer::Find(uint64_t key) {
  for (auto& v : voices_)
    if (v.key == key) return &v;
  return nullptr;
}

// Clip frames to advance per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output gives
// 0.5 * 2 = 1. Negative or NaN pitch gives 0, which holds the voice.
double VoiceMixer::StepFor(const ClipSamples& samples, float pitch) const {
  const double speed = pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f;
  return static_cast<double>(samples.frequency) / outputRate_ * speed;
}

void VoiceMixer::Apply(const MixerCommand& c) {
  switch (c.kind) {
    case MixerCommand::Kind::Start: {
      if (!c.samples || c.samples->frames() == 0 || c.samples->frequency <= 0) return;
      Voice* v = Find(c.voice);
      if (!v) v = &voices_.emplace_back();
      const auto frames = static_cast<double>(c.samples->frames());
      v->key = c.voice;
      v->samples = c.samples;
      // A start at the very end is allowed: a one-shot then ends on the next Mix, and a loop wraps
      // to its beginning.
      v->position = std::isfinite(c.startFrame) ? std::clamp(c.startFrame, 0.0, frames) : 0.0;
      v->step = StepFor(*c.samples, c.pitch);
      v->gain = v->targetGain = SaneGain(c.gain);
      v->loop = c.loop;
      v->stopping = false;
      return;
    }
    case MixerCommand::Kind::Update:
      // A stopping voice ignores updates, or a new gain would undo its fade and keep it alive.
      if (Voice* v = Find(c.voice); v && !v->stopping) {
        v->targetGain = SaneGain(c.gain);
        v->step = StepFor(*v->samples, c.pitch);
        v->loop = c.loop;
      }
      return;
    case MixerCommand::Kind::Stop:
      if (Voice* v = Find(c.voice)) {
        v->stopping = true;
        v->targetGain = 0;
      }
      return;
    case MixerCommand::Kind::StopAll:
      for (auto& v : voices_) {
        v.stopping = true;
        v.targetGain = 0;
      }
      return;
  }
}

bool VoiceMixer::Mix(Voice& v, float* out, size_t frames) const {
  // A held voice skips the gain ramp, so a stop has to remove it here at once; being silent, it
  // needs no fade.
  if (!(v.step > 0)) return !v.stopping;  // pitch 0 holds the voice, silent
  const ClipSamples& s = *v.samples;
  const size_t total = s.frames();
  const auto length = static_cast<double>(total);
  const size_t channels = static_cast<size_t>(s.channels);
  const size_t right = channels > 1 ? 1 : 0;  // mono plays on both sides
  const int16_t* data = s.data.data();
  for (size_t i = 0; i < frames; ++i) {
    if (v.stopping && v.gain <= 0) return false;
    if (v.position >= length) {
      if (!v.loop) return false;
      // The remainder keeps the overshoot, so a loop holds its timing: position 100.5 in a
      // 100-frame clip goes on at 0.5.
      v.position = std::fmod(v.position, length);
    }
    const auto a = static_cast<size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(a));
    size_t b = a + 1;
    // A loop reads across its end into its start; a one-shot ends on its last sample.
    if (b >= total) b = v.loop ? 0 : a;
    const float l0 = data[a * channels], l1 = data[b * channels];
    const float r0 = data[a * channels + right], r1 = data[b * channels + right];
    // The step is the same for any distance: at 44100 Hz a change of 1 takes about 221 frames, and
    // a change of 0.5 half that.
    if (v.gain != v.targetGain) v.gain += std::clamp(v.targetGain - v.gain, -rampPerFrame_, rampPerFrame_);
    const float g = v.gain * kSampleScale;
    // Adds to what other voices wrote, without limiting the sum, so loud mixes can go beyond
    // -1..1.
    out[2 * i] += (l0 + (l1 - l0) * frac) * g;
    out[2 * i + 1] += (r0 + (r1 - r0) * frac) * g;
    v.position += v.step;
  }
  return !(v.stopping && v.gain <= 0);
}

void VoiceMixer::Render(float* out, size_t frames) {
  std::fill(out, out + frames * kChannels, 0.0f);
  // The predicate does the mixing as well; erase_if calls it once per voice, so each is heard
  // exactly once.
  std::erase_if(voices_, [&](Voice& v) { return !Mix(v, out, frames); });
}

}  // namespace engine
