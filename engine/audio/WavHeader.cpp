/*
 * Walks the chunks of a WAV buffer until it knows the sample format and where the sample data
 * lies. Parse reads fields through little-endian helpers that do no bounds checks, so it proves
 * the bytes exist before each read. Other chunks are skipped by their size, a data chunk ends the
 * walk, and the checks after the loop decide whether what was gathered is usable.
 */
#include "engine/audio/WavHeader.h"

namespace engine {

namespace {

// Each byte goes through unsigned char so that values from 0x80 up are not sign-extended over
// their neighbours.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<WavHeader> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<WavHeader> WavHeader::Parse(std::string_view bytes, std::string* error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Fail(error, "not a RIFF/WAVE file");
  WavHeader h;
  bool haveFormat = false;
  size_t at = 12;
  // Sizes come from the file: every step is checked against what is really there.
  while (bytes.size() - at >= 8) {
    const std::string_view id = bytes.substr(at, 4);
    const uint64_t size = U32(bytes, at + 4);
    const size_t body = at + 8;
    const uint64_t available = bytes.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) return Fail(error, "truncated fmt chunk");
      h.formatTag = U16(bytes, body);
      h.channels = U16(bytes, body + 2);
      // Dropping the top bit keeps the rate non-negative as an int; 0x80000000 becomes 0 and is
      // refused below.
      h.sampleRate = static_cast<int>(U32(bytes, body + 4) & 0x7FFFFFFF);
      h.blockAlign = U16(bytes, body + 12);
      h.bitsPerSample = U16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, "data chunk before the fmt chunk");
      h.dataOffset = body;
      h.dataBytes = size < available ? size : available;
      break;
    }
    // Past this test the size is below what is available, so the next position, pad byte included,
    // cannot exceed bytes.size() and the unsigned subtraction in the loop condition cannot wrap.
    if (size >= available) break;
    // A 5-byte chunk at 12 has its body at 20, so the next one starts at 20 + 5 + 1 = 26.
    at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return Fail(error, "no fmt chunk");
  // Zero can mean "not found" because the first possible body starts at 20.
  if (h.dataOffset == 0) return Fail(error, "no data chunk");
  if (h.formatTag != kPcm && h.formatTag != kFloat && h.formatTag != kExtensible)
    return Fail(error, "not PCM or float samples");
  if (h.channels <= 0 || h.sampleRate <= 0 || h.blockAlign <= 0 || h.bitsPerSample <= 0)
    return Fail(error, "a zero channel count, rate, block size or sample size");
  return h;
}

}  // namespace engine
