#pragma once
// The format and length of a RIFF/WAVE file, read from its header without decoding samples.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What a WAV file's "fmt " and "data" chunks say.
struct WavHeader {
  static constexpr int kPcm = 1;
  static constexpr int kFloat = 3;
  static constexpr int kExtensible = 0xFFFE;

  int formatTag = 0;
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
  /// Bytes of sample data actually present (a header claiming more is cut to the file).
  uint64_t dataBytes = 0;
  /// Where the sample data starts in the file.
  size_t dataOffset = 0;

  uint64_t frames() const { return blockAlign > 0 ? dataBytes / static_cast<uint64_t>(blockAlign) : 0; }
  double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }

  /// Reads the header of a PCM or float WAV file; nothing (with the reason in `error`) when the
  /// bytes are not one.
  static std::optional<WavHeader> Parse(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace engine
