#pragma once
// A sound by name: its length and loop hint, and its decoded samples once a device needs them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound: interleaved 16-bit frames. Shared, so a mixer on another thread can keep
/// playing a clip while the main thread replaces it.
struct ClipSamples {
  int frequency = 0;
  int channels = 0;
  std::vector<int16_t> data;

  size_t frames() const { return channels > 0 ? data.size() / static_cast<size_t>(channels) : 0; }
};

/// One clip of the clip catalogue (audio/clips.json) or made by code.
struct AudioClip {
  std::string name;
  /// The OGG Vorbis or WAV file below assets/, when there is one.
  std::string file;
  /// Seconds of sound at pitch 1.
  float length = 0;
  /// The designer's hint that the clip is meant to loop (music); sources decide.
  bool loop = false;
  /// Sample format, known once the file's header has been read (0 when unknown).
  int frequency = 0;
  int channels = 0;
  /// Null until a device asks the audio service for them, and for a file that cannot be decoded.
  std::shared_ptr<const ClipSamples> samples;
};

}  // namespace engine
