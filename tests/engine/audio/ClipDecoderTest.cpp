// The committed clips decode at their stated format and levels and the music loops without a
// seam; damaged, truncated and hostile files give a reason instead of a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/ClipDecoder.h"
#include "engine/json/Json.h"

using namespace engine;

namespace {

// Decodes the clips in the asset folder and WAV files built in memory, and checks format,
// loudness, loop seam and error handling. ReadFile() or Wav() supplies the bytes,
// ClipDecoder::Probe() reads the format and ClipDecoder::Decode() the 16-bit samples, interleaved
// by channel. Measure() turns those samples into levels in dB relative to full scale. The damaged
// inputs may either fail with a reason or give a shortened result, but a result may not be longer
// than Probe() says.
const std::filesystem::path kAssets = GROCER_TEST_ASSET_DIR;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// then shows up as a failed parse or decode in the caller.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Converts an amplitude ratio, so 0.5 gives about -6 dB. Zero has no logarithm and gets a floor of
// -200 instead of minus infinity.
double Db(double x) {
  return x > 0 ? 20 * std::log10(x) : -200;
}

struct Levels {
  double peakDb = -200;
  double rmsDb = -200;
  double loudest50msDb = -200;
};

// Averages the squared samples of a frame over its channels, so mono and stereo compare alike,
// then takes the root mean square over the whole clip and over sliding 50 ms windows. The peak is
// the largest single sample on either channel. A clip without frames comes out at the -200 floor
// throughout.
Levels Measure(const ClipSamples& s) {
  const size_t frames = s.frames();
  const auto channels = static_cast<size_t>(s.channels);
  std::vector<double> power(frames);
  double peak = 0;
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < channels; ++c) {
      const double x = s.data[i * channels + c] / 32768.0;
      peak = std::max(peak, std::abs(x));
      power[i] += x * x / static_cast<double>(channels);
    }
    sum += power[i];
  }
  const size_t window = static_cast<size_t>(0.05 * s.frequency);
  double loudest = 0;
  // Windows overlap, moving on by a quarter of their length: at 44100 Hz that is 2205 frames in
  // steps of 551. The max() gives a clip shorter than one window a single pass, and its power is
  // still divided by the full window, as if silence followed.
  for (size_t start = 0; start + window <= std::max(frames, window); start += window / 4) {
    double w = 0;
    for (size_t i = start; i < std::min(frames, start + window); ++i) w += power[i];
    loudest = std::max(loudest, std::sqrt(w / static_cast<double>(window)));
  }
  return {Db(peak), Db(std::sqrt(sum / static_cast<double>(frames))), Db(loudest)};
}

std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// Builds a file with the plain 44-byte header. A non-zero claimedData is written as the size of
// the data chunk in place of the real one, to make the header lie; 0 means the true size.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data, uint32_t claimedData = 0) {
  const int block = channels * bits / 8;
  return "RIFF" + Le(static_cast<uint32_t>(36 + data.size()), 4) + "WAVEfmt " + Le(16, 4) + Le(format, 2) +
         Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2) + "data" +
         Le(claimedData ? claimedData : static_cast<uint32_t>(data.size()), 4) + data;
}

TEST(ClipDecoderTest, EveryCatalogueClipDecodesWholeAtEvenLoudness) {
  const auto catalogue = Json::Parse(ReadFile(kAssets / "audio/clips.json"));
  ASSERT_TRUE(catalogue && catalogue->isObject());
  // Guards against a catalogue that is nearly empty, with which the loop below would pass while
  // checking almost nothing.
  ASSERT_GE(catalogue->members().size(), 15u);
  for (const auto& [name, entry] : catalogue->members()) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(kAssets / entry.Find("file")->AsString());
    std::string why;
    const auto format = ClipDecoder::Probe(bytes, &why);
    ASSERT_TRUE(format) << why;
    const auto samples = ClipDecoder::Decode(bytes, &why);
    ASSERT_TRUE(samples) << why;
    EXPECT_EQ(samples->frequency, 44100);
    // Probe() and a full decode have to agree on the number of frames.
    EXPECT_EQ(samples->frames(), format->frames);
    const bool music = entry.Find("loop") && entry.Find("loop")->AsBool();
    EXPECT_EQ(samples->channels, music ? 2 : 1);
    // What scripts/make-sounds aims at: effects' loudest 50 ms at -16 dBFS RMS, the music at
    // -18 dBFS RMS, every peak below -1 dBFS (encoding moves them by a fraction of a dB).
    const Levels l = Measure(*samples);
    EXPECT_LT(l.peakDb, -0.5);
    if (music)
      EXPECT_NEAR(l.rmsDb, -18, 1.0);
    else
      EXPECT_NEAR(l.loudest50msDb, -16, 1.0);
    // Every effect starts and ends in silence, so it never clicks.
    if (!music) {
      // 300 of 32768 is under one percent of full scale, about -41 dB.
      EXPECT_LT(std::abs(samples->data.front()), 300);
      EXPECT_LT(std::abs(samples->data.back()), 300);
    }
  }
}

TEST(ClipDecoderTest, TheMusicLoopsWithoutASeam) {
  const auto samples = ClipDecoder::Decode(ReadFile(kAssets / "audio/store_theme.ogg"));
  ASSERT_TRUE(samples);
  // Sixteen bars of four beats are 64 beats, at half a second each 32 seconds.
  EXPECT_EQ(samples->frames(), 32u * 44100u) << "sixteen bars at 120 beats a minute";
  const auto frames = samples->frames();
  for (size_t c = 0; c < 2; ++c) {
    std::vector<int> steps;
    for (size_t i = 0; i + 1 < frames; ++i)
      steps.push_back(std::abs(samples->data[(i + 1) * 2 + c] - samples->data[i * 2 + c]));
    // Puts the 99th percentile in its place without sorting over a million steps. The index read
    // on the next line is only meaningful after this call.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    // When looping, the last frame is followed by the first, so this jump is what a listener would
    // hear at the seam.
    const int wrap = std::abs(samples->data[c] - samples->data[(frames - 1) * 2 + c]);
    EXPECT_LE(wrap, p99) << "the step from the last frame to the first is like any step inside, channel " << c;
  }
}

TEST(ClipDecoderTest, DamagedFilesGiveAReasonAndNoSamples) {
  const std::string ogg = ReadFile(kAssets / "audio/click.ogg");
  // Makes sure the cuts and the scrambling from byte 200 on fall inside the file.
  ASSERT_GT(ogg.size(), 1000u);
  std::string scrambled = ogg;
  // XOR with a non-zero value changes each byte it touches, here one in seven. The first 200 bytes
  // stay as they were.
  for (size_t i = 200; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
  std::string garbage(4096, '\0');
  // The bytes look random but are the same on each run, so a failure can be repeated.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"an OGG capture pattern only", "OggS"},
      {"the first OGG page only", ogg.substr(0, 60)},
      {"the headers cut in half", ogg.substr(0, ogg.size() / 8)},
      {"OGG pages with scrambled contents", scrambled},
      {"garbage", garbage},
      {"garbage behind an OGG pattern", "OggS" + garbage},
      {"a WAV of 24-bit samples", Wav(1, 1, 44100, 24, std::string(300, '\1'))},
      {"a WAV of 200 channels", Wav(1, 200, 44100, 16, std::string(400, '\1'))},
      {"a WAV at 1 Hz", Wav(1, 1, 1, 16, std::string(400, '\1'))},
      {"a WAV whose block size lies", Wav(1, 2, 44100, 16, std::string(400, '\1')).replace(32, 2, Le(3, 2))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const auto decoded = ClipDecoder::Decode(c.bytes, &why);
    // A refusal must say why. A successful decode is accepted too, but goes on to the length check
    // below.
    if (!decoded) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    // A stream damaged after its headers may give what came before the damage, never more than
    // its headers promise.
    const auto format = ClipDecoder::Probe(c.bytes);
    ASSERT_TRUE(format);
    EXPECT_LE(decoded->frames(), format->frames);
  }
}

TEST(ClipDecoderTest, WavSamplesDecodeToSixteenBits) {
  // Eight-bit samples are unsigned around 0x80, so 0xFF becomes 127 * 256 and 0 becomes -32768.
  // The floats are 0.5, -1 and a NaN: 0.5 * 32767 rounds to 16384, -1 gives -32767, and the NaN
  // must turn into silence.
  const struct {
    const char* what;
    int format;
    int bits;
    std::string data;
    std::vector<int16_t> expected;
  } cases[] = {
      {"16-bit PCM", 1, 16, Le(0x7FFF, 2) + Le(0x8000, 2) + Le(0x0100, 2), {32767, -32768, 256}},
      {"8-bit PCM", 1, 8, std::string("\x80\xFF\x00", 3), {0, 127 * 256, -32768}},
      {"32-bit float", 3, 32, Le(0x3F000000, 4) + Le(0xBF800000, 4) + Le(0x7FC00000, 4), {16384, -32767, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const auto decoded = ClipDecoder::Decode(Wav(c.format, 1, 8000, c.bits, c.data), &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(decoded->data, c.expected);
  }
  // A data chunk claiming more than the file holds is cut to the file.
  const auto cut = ClipDecoder::Decode(Wav(1, 1, 8000, 16, Le(5, 2) + Le(6, 2), 1u << 30));
  ASSERT_TRUE(cut);
  // The file holds four data bytes, two mono samples of 16 bits, although its header claims 2^30.
  EXPECT_EQ(cut->frames(), 2u);
}

}  // namespace
