#pragma once
// Where sound goes. At the start of every frame the audio service hands its device the voices as
// the last frame left them; a window build plugs in the SDL device, headless runs the memory
// device (MemoryAudioDevice), which mixes on the game clock for whoever listens.
#include <cstdint>
#include <vector>

namespace engine {

struct AudioClip;
class AudioService;

/// One playing source as the device should hear it this frame.
struct AudioVoice {
  /// The source's instance id: stable while it plays, so a device can keep its mixing state.
  uint64_t sourceId = 0;
  /// Changes whenever the source starts again or seeks, so a device knows to start over.
  uint64_t playId = 0;
  const AudioClip* clip = nullptr;
  /// Playback position in seconds of the clip.
  double time = 0;
  float pitch = 1;
  bool loop = false;
  /// Linear gain: source volume, mute and the mixer group chain.
  float gain = 1;
};

/// The output of sound.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Human-readable name for logs.
  virtual const char* name() const = 0;
  /// Starts output; false when the device cannot be used.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  /// Called once per frame with the playing voices and the real seconds since the last call.
  virtual void Pump(AudioService& service, const std::vector<AudioVoice>& voices, double seconds) = 0;
};

}  // namespace engine
