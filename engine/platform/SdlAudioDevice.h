#pragma once
// The window build's sound output: an SDL2 audio device (44.1 kHz, stereo floats) whose callback
// runs the voice mixer on SDL's audio thread. The main thread hands each frame's commands over
// through a queue under a short lock; the callback only tries that lock, so the audio thread
// never waits for the game (commands it misses arrive with the next buffer). The mixer itself is
// touched only by the audio thread while the device is open.
//
// SDL picks its driver as usual (SDL_AUDIODRIVER chooses one: "dummy" and "disk" work without a
// sound card). SDL's audio must be closed before SDL itself shuts down with the window.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/MixingAudioDevice.h"

namespace engine {

class SdlAudioDevice final : public MixingAudioDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 1024;

  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  const char* name() const override { return "SDL"; }
  /// False (logged as a warning) when SDL has no usable audio driver or device.
  bool Open() override;
  void Close() override;
  /// The driver SDL chose; empty while closed.
  const std::string& driver() const { return driver_; }

 protected:
  void Submit(std::vector<MixerCommand>& commands, double seconds) override;
  bool mixing() const override { return device_ != 0; }

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Fill(float* out, size_t frames);

  uint32_t device_ = 0;  // SDL_AudioDeviceID
  std::string driver_;
  std::mutex queueMutex_;
  std::vector<MixerCommand> queue_;     // filled by the main thread, under queueMutex_
  std::vector<MixerCommand> applying_;  // the audio thread's
  std::unique_ptr<VoiceMixer> mixer_;   // the audio thread's while open
};

}  // namespace engine
