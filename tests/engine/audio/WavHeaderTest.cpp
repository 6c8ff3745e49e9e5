// WAV headers read from untrusted bytes: lengths from the chunks that are really there.
#include <gtest/gtest.h>

#include "engine/audio/WavHeader.h"

using namespace engine;

namespace {

void Le(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Fmt(int tag, int channels, uint32_t rate, int bits) {
  std::string c = "fmt ";
  Le(c, 16, 4);
  Le(c, static_cast<uint32_t>(tag), 2);
  Le(c, static_cast<uint32_t>(channels), 2);
  Le(c, rate, 4);
  Le(c, rate * static_cast<uint32_t>(channels * bits / 8), 4);
  Le(c, static_cast<uint32_t>(channels * bits / 8), 2);
  Le(c, static_cast<uint32_t>(bits), 2);
  return c;
}

std::string Chunk(const std::string& id, uint32_t claimed, size_t actual) {
  std::string c = id;
  Le(c, claimed, 4);
  c.append(actual, '\0');
  return c;
}

std::string Riff(const std::string& body) {
  return "RIFF" + std::string("\x00\x00\x00\x00", 4) + "WAVE" + body;
}

TEST(WavHeaderTest, ReadsLengthPastOtherChunks) {
  // An odd-sized chunk before the format is padded to an even size.
  const std::string bytes = Riff(Chunk("LIST", 3, 4) + Fmt(1, 2, 44100, 16) + Chunk("data", 44100 * 4, 44100 * 4));
  auto h = WavHeader::Parse(bytes);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->channels, 2);
  EXPECT_EQ(h->sampleRate, 44100);
  EXPECT_DOUBLE_EQ(h->lengthSeconds(), 1.0);
}

TEST(WavHeaderTest, RejectsOrClampsBadHeaders) {
  // A data chunk claiming more than the file holds counts only what is there.
  auto clamped = WavHeader::Parse(Riff(Fmt(3, 1, 1000, 32) + Chunk("data", 0xFFFFFFFF, 2000)));
  ASSERT_TRUE(clamped);
  EXPECT_DOUBLE_EQ(clamped->lengthSeconds(), 0.5);

  const std::string bad[] = {
      "",
      "RIFF",
      Riff(""),
      Riff(Fmt(1, 1, 8000, 16)),                        // no data
      Riff(Chunk("data", 4, 4) + Fmt(1, 1, 8000, 16)),  // data first
      Riff(Fmt(1, 1, 0, 16) + Chunk("data", 4, 4)),     // zero rate
      Riff(Fmt(1, 0, 8000, 16) + Chunk("data", 4, 4)),  // zero channels
      Riff(Fmt(2, 1, 8000, 4) + Chunk("data", 4, 4)),   // ADPCM
      Riff(Fmt(1, 1, 8000, 16).substr(0, 14)),          // truncated fmt
  };
  for (const auto& b : bad) {
    std::string why;
    EXPECT_FALSE(WavHeader::Parse(b, &why)) << b.size();
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
