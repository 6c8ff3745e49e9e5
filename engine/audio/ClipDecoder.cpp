/*
 * Turns a whole sound file held in memory into interleaved 16-bit samples. The first four bytes
 * choose the route: Ogg data goes through VorbisStream, and everything else is parsed as WAV. Both
 * routes pass UsableFormat before sample memory is sized, which is what bounds the allocation.
 * Probe stops once the format is known, while Decode goes on to the samples, and a failure on
 * either path leaves its reason through Fail.
 */
#include "engine/audio/ClipDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/WavHeader.h"

// The header's ready-made stdio callbacks are unused here and would be defined in every file.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// reason.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool UsableFormat(int channels, int rate, uint64_t frames, std::string* error) {
  if (channels < 1 || channels > ClipDecoder::kMaxChannels)
    return Fail(error, "unsupported channel count " + std::to_string(channels));
  if (rate < kMinRate || rate > kMaxRate) return Fail(error, "unsupported sample rate " + std::to_string(rate));
  // Compared as doubles, so a huge frame count cannot overflow. At 44100 Hz the limit is 600 *
  // 44100 = 26460000 frames, and exactly that many still pass.
  if (static_cast<double>(frames) > ClipDecoder::kMaxSeconds * rate)
    return Fail(error, "longer than " + std::to_string(static_cast<int>(ClipDecoder::kMaxSeconds)) + " s");
  return true;
}

bool IsOgg(std::string_view bytes) {
  return bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
}

// ---- OGG Vorbis, read from memory ----

struct MemoryReader {
  std::string_view bytes;
  size_t at = 0;

  // Works like fread: it returns whole items, not bytes, and leaves a partial item unread. With 10
  // bytes left, a request for 5 items of 4 bytes copies 8 bytes and returns 2. The subtraction
  // cannot wrap because `at` stays within the bytes, here and in Seek.
  static size_t Read(void* ptr, size_t size, size_t count, void* self) {
    auto& r = *static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    const size_t n = std::min(count, (r.bytes.size() - r.at) / size);
    std::memcpy(ptr, r.bytes.data() + r.at, n * size);
    r.at += n * size;
    return n;
  }
  // Works like fseek, with SEEK_SET as the case that leaves base at 0. A position equal to the
  // size is valid, since vorbisfile seeks to the end to learn the length.
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<MemoryReader*>(self);
    const auto size = static_cast<ogg_int64_t>(r.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r.at);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    r.at = static_cast<size_t>(to);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

/// An open Vorbis stream over bytes in memory.
class VorbisStream {
 public:
  // Only a view is stored, so the bytes must outlive the stream.
  explicit VorbisStream(std::string_view bytes) : reader_{bytes} {}
  ~VorbisStream() {
    if (open_) ov_clear(&file_);
  }
  // After Open, file_ holds the address of reader_; a copy would read through the original's
  // reader and clear the same decoder state twice.
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool Open(std::string* error) {
    // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
    // close.
    const ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
    const int result = ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks);
    if (result != 0) return Fail(error, "not a readable OGG Vorbis stream (error " + std::to_string(result) + ")");
    // Set before the checks below, so the destructor releases the decoder even when one of them
    // refuses the stream.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info) return Fail(error, "an OGG stream without Vorbis information");
    format_.channels = info->channels;
    // The rate arrives as a long. Clamping it to one above the maximum keeps the narrowing to int
    // from turning a huge rate into an acceptable one; UsableFormat then rejects it.
    format_.frequency = static_cast<int>(std::clamp<long>(info->rate, 0, kMaxRate + 1));
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    if (total < 0) return Fail(error, "an OGG stream of unknown length");
    format_.frames = static_cast<uint64_t>(total);
    return UsableFormat(format_.channels, format_.frequency, format_.frames, error);
  }

  const ClipFormat& format() const { return format_; }

  /// Decodes to the end; false on a damaged stream or a chained stream that changes format.
  bool ReadAll(std::vector<int16_t>& out, std::string* error) {
    // Cannot overflow after UsableFormat: at most 600 * 192000 frames of 8 channels, or 921600000
    // samples.
    const uint64_t limit = format_.frames * static_cast<uint64_t>(format_.channels);
    out.reserve(static_cast<size_t>(limit));
    constexpr bool bigEndian = std::endian::native == std::endian::big;
    char buffer[16384];
    for (;;) {
      int link = 0;
      // Asks for signed 16-bit samples in the machine's own byte order, which is why the plain
      // memcpy below is enough. The result is a byte count and may be far less than the buffer:
      // 4096 bytes are 2048 samples, or 1024 stereo frames.
      const long got = ov_read(&file_, buffer, sizeof buffer, bigEndian ? 1 : 0, 2, 1, &link);
      if (got == 0) return true;
      if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
      if (got < 0) return Fail(error, "damaged OGG Vorbis data (error " + std::to_string(got) + ")");
      // Each link of a chained stream has its own format. The output carries a single rate and
      // channel count, so samples from a differing link would play at the wrong speed or on the
      // wrong side.
      const vorbis_info* info = ov_info(&file_, link);
      if (!info || info->channels != format_.channels || info->rate != format_.frequency)
        return Fail(error, "a chained OGG stream that changes its format");
      const size_t samples = static_cast<size_t>(got) / sizeof(int16_t);
      // Keeps the output within the reserved size, whatever the data goes on to yield.
      if (out.size() + samples > limit) return Fail(error, "more samples than the stream's length says");
      const size_t at = out.size();
      out.resize(at + samples);
      std::memcpy(out.data() + at, buffer, samples * sizeof(int16_t));
    }
  }

 private:
  MemoryReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  ClipFormat format_;
};

// ---- WAV ----

std::optional<WavHeader> WavFormat(std::string_view bytes, std::string* error) {
  std::string why;
  auto header = WavHeader::Parse(bytes, &why);
  if (!header) {
    Fail(error, why);
    return std::nullopt;
  }
  // Under the extensible tag the bit depth decides: up to 16 bits is taken as PCM and 32 as float.
  // A depth of 24 fits neither and is refused.
  const bool pcm = header->formatTag == WavHeader::kPcm ||
                   (header->formatTag == WavHeader::kExtensible && header->bitsPerSample <= 16);
  const bool floats = header->formatTag == WavHeader::kFloat ||
                      (header->formatTag == WavHeader::kExtensible && header->bitsPerSample == 32);
  const bool supported =
      (pcm && (header->bitsPerSample == 8 || header->bitsPerSample == 16)) || (floats && header->bitsPerSample == 32);
  if (!supported) {
    Fail(error, "unsupported WAV sample format (" + std::to_string(header->bitsPerSample) + " bits)");
    return std::nullopt;
  }
  // WavSample steps through tightly packed samples, so padding inside a block would shift every
  // later one. Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes.
  if (header->blockAlign != header->channels * header->bitsPerSample / 8) {
    Fail(error, "a WAV block size that does not fit its channels");
    return std::nullopt;
  }
  if (!UsableFormat(header->channels, header->sampleRate, header->frames(), error)) return std::nullopt;
  return header;
}

// `index` counts single samples, not frames. Eight-bit data is unsigned around 128, so 0, 128 and
// 255 become -32768, 0 and 32512. Wider samples are put together from little-endian bytes,
// whatever the host's order: 0x34 0x12 gives 0x1234. Floats are clamped to -1..1 and scaled, so
// 0.5 becomes 16384; NaN and infinity become silence.
int16_t WavSample(std::string_view data, size_t index, int bits) {
  if (bits == 8) return static_cast<int16_t>((static_cast<unsigned char>(data[index]) - 128) * 256);
  if (bits == 16) {
    const auto lo = static_cast<unsigned char>(data[2 * index]);
    const auto hi = static_cast<unsigned char>(data[2 * index + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
  }
  uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(static_cast<unsigned char>(data[4 * index + i])) << (8 * i);
  const float f = std::bit_cast<float>(raw);
  if (!std::isfinite(f)) return 0;
  return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::optional<ClipFormat> ClipDecoder::Probe(std::string_view bytes, std::string* error) {
  if (IsOgg(bytes)) {
    VorbisStream stream(bytes);
    if (!stream.Open(error)) return std::nullopt;
    return stream.format();
  }
  auto header = WavFormat(bytes, error);
  if (!header) return std::nullopt;
  return ClipFormat{header->sampleRate, header->channels, header->frames()};
}

std::shared_ptr<ClipSamples> ClipDecoder::Decode(std::string_view bytes, std::string* error) {
  auto clip = std::make_shared<ClipSamples>();
  if (IsOgg(bytes)) {
    VorbisStream stream(bytes);
    // ReadAll fills the clip directly; on failure the partly filled clip is dropped with the null
    // return.
    if (!stream.Open(error) || !stream.ReadAll(clip->data, error)) return nullptr;
    clip->frequency = stream.format().frequency;
    clip->channels = stream.format().channels;
    return clip;
  }
  auto header = WavFormat(bytes, error);
  if (!header) return nullptr;
  clip->frequency = header->sampleRate;
  clip->channels = header->channels;
  // For 100 stereo frames of 16 bits this view spans 400 bytes, and the loop below reads 200
  // samples from it.
  const std::string_view data = bytes.substr(header->dataOffset, header->frames() * header->blockAlign);
  const size_t count = static_cast<size_t>(header->frames()) * static_cast<size_t>(header->channels);
  clip->data.resize(count);
  for (size_t i = 0; i < count; ++i) clip->data[i] = WavSample(data, i, header->bitsPerSample);
  return clip;
}

}  // namespace engine
