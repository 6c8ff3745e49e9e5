#pragma once
// Reads sound files: OGG Vorbis through libvorbisfile, and WAV (8- or 16-bit PCM, 32-bit float).
// Every size and count comes from the file and is checked before use; a damaged, truncated or
// oversized file gives a reason, never a crash or a huge allocation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The format of an encoded clip, as its headers tell.
struct ClipFormat {
  int frequency = 0;
  int channels = 0;
  uint64_t frames = 0;

  double seconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0; }
};

class ClipDecoder {
 public:
  /// Longer files are refused: no clip of a game needs more, and it bounds what a file can ask.
  static constexpr double kMaxSeconds = 600;
  static constexpr int kMaxChannels = 8;

  /// The format of OGG Vorbis or WAV bytes; nothing, with the reason in `error`, when they are
  /// neither or cannot be used.
  static std::optional<ClipFormat> Probe(std::string_view bytes, std::string* error = nullptr);
  /// The decoded samples; null, with the reason in `error`, when the bytes cannot be decoded.
  /// A stream that ends early keeps what was decoded up to there.
  static std::shared_ptr<ClipSamples> Decode(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace engine
