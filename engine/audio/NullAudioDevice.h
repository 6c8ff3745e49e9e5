#pragma once
// The headless audio output: hears nothing, but keeps what it was given so tools and tests can
// see what a player would hear.
#include "engine/audio/AudioDevice.h"

namespace engine {

/// A device without output.
class NullAudioDevice final : public AudioDevice {
 public:
  const char* name() const override { return "null"; }
  bool Open() override {
    open_ = true;
    return true;
  }
  void Close() override { open_ = false; }
  void Pump(AudioService& service) override;

  bool isOpen() const { return open_; }
  /// The voices of the last frame.
  const std::vector<AudioVoice>& lastVoices() const { return lastVoices_; }
  /// Frames pumped since opening.
  uint64_t framesPumped() const { return framesPumped_; }

 private:
  bool open_ = false;
  std::vector<AudioVoice> lastVoices_;
  uint64_t framesPumped_ = 0;
};

}  // namespace engine
