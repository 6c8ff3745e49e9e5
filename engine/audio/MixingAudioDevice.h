#pragma once
// The part every mixing device shares: each frame it compares the voices the game plays with
// what it has already told its mixer, and turns the difference into mixer commands: start a new
// or restarted voice where its source stands (decoding the clip on first use), update a changed
// gain, pitch or loop, stop a voice that is gone. Devices deliver the commands to their mixer.
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

class MixingAudioDevice : public AudioDevice {
 public:
  void Pump(AudioService& service, const std::vector<AudioVoice>& voices, double seconds) final;

 protected:
  /// Takes this frame's commands (the device may move from them) and lets `seconds` of sound
  /// pass; a device on its own clock ignores the seconds.
  virtual void Submit(std::vector<MixerCommand>& commands, double seconds) = 0;
  /// A voice started this frame; several are reported in the order the game played them.
  virtual void OnStarted(const AudioVoice&) {}
  /// While false nothing is decoded or sent, and the next mixing frame starts every voice anew.
  virtual bool mixing() const { return true; }
  /// For a new mixer: the next frame starts every voice anew, where its source stands.
  void ForgetVoices() { sent_.clear(); }

 private:
  struct Sent {
    uint64_t key = 0;
    uint64_t sourceId = 0;
    uint64_t playId = 0;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    bool seen = false;
  };
  std::vector<Sent> sent_;
  std::vector<MixerCommand> commands_;
  std::vector<const AudioVoice*> started_;
  uint64_t nextKey_ = 1;
};

}  // namespace engine
