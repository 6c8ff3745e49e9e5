#pragma once
// A sound by name: its length and loop hint, and its format and samples where they are loaded.
#include <string>
#include <vector>

namespace engine {

/// One clip of the clip catalogue (audio/clips.json) or made by code.
struct AudioClip {
  std::string name;
  /// The WAV file below assets/, when there is one.
  std::string file;
  /// Seconds of sound at pitch 1.
  float length = 0;
  /// The designer's hint that the clip is meant to loop (music); sources decide.
  bool loop = false;
  /// Sample format, known once the file's header has been read (0 when unknown).
  int frequency = 0;
  int channels = 0;
  /// Interleaved samples in [-1, 1]; empty until a device loads them.
  std::vector<float> samples;

  bool hasSamples() const { return !samples.empty(); }
};

}  // namespace engine
