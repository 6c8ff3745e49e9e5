#pragma once
// The headless audio output: mixes on the game clock into memory, so tests and tools can listen
// to what the game plays. It mixes only while recording; the rest of the time a headless run
// spends nothing on sound that nobody hears. A frame of game time gives exactly its share of
// sample frames at the device's rate (fractions carry over to the next frame).
#include <string>
#include <vector>

#include "engine/audio/MixingAudioDevice.h"

namespace engine {

class MemoryAudioDevice final : public MixingAudioDevice {
 public:
  static constexpr int kRate = 44100;

  /// A clip that started while recording, and the recorded frame it starts at.
  struct HeardClip {
    std::string clip;
    size_t frame = 0;
  };

  explicit MemoryAudioDevice(int rate = kRate);

  const char* name() const override { return "memory"; }
  bool Open() override;
  void Close() override;

  /// Clears what was kept and records from the next frame on, at most `maxSeconds`; voices that
  /// already play are heard from where they stand.
  void StartRecording(double maxSeconds = 60);
  void StopRecording();
  bool recording() const { return recording_; }
  int rate() const { return mixer_.outputRate(); }
  /// Interleaved stereo samples recorded so far.
  const std::vector<float>& recorded() const { return recorded_; }
  size_t recordedFrames() const { return recorded_.size() / VoiceMixer::kChannels; }
  /// The clips started while recording, in the order the game played them.
  const std::vector<HeardClip>& heard() const { return heard_; }

 protected:
  void Submit(std::vector<MixerCommand>& commands, double seconds) override;
  void OnStarted(const AudioVoice& voice) override;
  bool mixing() const override { return open_ && recording_; }

 private:
  VoiceMixer mixer_;
  bool open_ = false;
  bool recording_ = false;
  size_t maxFrames_ = 0;
  double carry_ = 0;
  std::vector<float> recorded_;
  std::vector<HeardClip> heard_;
};

}  // namespace engine
