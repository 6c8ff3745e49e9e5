#pragma once
// Where sound goes. Once per frame, after the sources have advanced, the audio service hands
// its device the voices to be heard; a window build plugs in the SDL device, headless runs the
// null device.
#include <cstdint>
#include <vector>

namespace engine {

struct AudioClip;
class AudioService;

/// One playing source as the device should hear it this frame.
struct AudioVoice {
  /// The source's instance id: stable while it plays, so a device can keep its mixing state.
  uint64_t sourceId = 0;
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
  /// Called once per frame: the device reads service.ActiveVoices() and plays them.
  virtual void Pump(AudioService& service) = 0;
};

}  // namespace engine
