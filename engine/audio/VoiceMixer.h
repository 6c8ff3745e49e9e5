#pragma once
// The sample mixer behind the audio devices: plays decoded clips at their gain and pitch, once or
// looping, into interleaved stereo floats at the output rate. It is driven only by commands, so a
// device can run it on its own thread and hand it the main thread's commands between buffers.
//
// Gain changes ramp over a few milliseconds and a stopped voice fades out over the same time, so
// a mixer parameter, a fade or a stop never clicks. A voice starts at its gain at once: clips
// begin from silence by themselves.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// One instruction from the main thread; `voice` is the key the device gave the voice.
struct MixerCommand {
  enum class Kind { Start, Update, Stop, StopAll };
  Kind kind = Kind::Start;
  uint64_t voice = 0;
  /// Start: what to play (null plays nothing).
  std::shared_ptr<const ClipSamples> samples;
  /// Start: the position to begin at, in frames of the clip.
  double startFrame = 0;
  /// Start and Update.
  float gain = 1;
  float pitch = 1;
  bool loop = false;

  static MixerCommand Start(uint64_t voice, std::shared_ptr<const ClipSamples> samples, double startFrame, float gain,
                            float pitch, bool loop) {
    return {Kind::Start, voice, std::move(samples), startFrame, gain, pitch, loop};
  }
  static MixerCommand Update(uint64_t voice, float gain, float pitch, bool loop) {
    return {Kind::Update, voice, nullptr, 0, gain, pitch, loop};
  }
  static MixerCommand Stop(uint64_t voice) { return {Kind::Stop, voice, nullptr, 0, 0, 1, false}; }
  static MixerCommand StopAll() { return {Kind::StopAll, 0, nullptr, 0, 0, 1, false}; }
};

class VoiceMixer {
 public:
  static constexpr int kChannels = 2;
  /// How long a gain change or a stop takes.
  static constexpr double kRampSeconds = 0.005;

  explicit VoiceMixer(int outputRate);

  int outputRate() const { return outputRate_; }
  void Apply(const MixerCommand& command);
  /// Writes `frames` stereo frames to `out` (2 * frames floats): the sum of every voice.
  void Render(float* out, size_t frames);
  /// Voices sounding or fading out.
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    uint64_t key = 0;
    std::shared_ptr<const ClipSamples> samples;
    double position = 0;
    double step = 1;
    float gain = 0;
    float targetGain = 0;
    bool loop = false;
    bool stopping = false;
  };
  Voice* Find(uint64_t key);
  double StepFor(const ClipSamples& samples, float pitch) const;
  /// Mixes one voice into `out`; false once it has ended.
  bool Mix(Voice& v, float* out, size_t frames) const;

  int outputRate_;
  float rampPerFrame_;
  std::vector<Voice> voices_;
};

}  // namespace engine
