// The video decoder and player on a fixture clip of ten frames at 10 fps, 32 x 16 pixels: five
// red, then five blue. Broken files open as nothing or end early, and the player goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;
using grocer::testing::TempDir;

namespace {

// Checks a clip decoder directly and then the player component that draws its frames. The decoder
// tests pull frames one by one with Next until it returns false, on the intact clip and on damaged
// copies written to a temporary folder. The player tests put a VideoPlayer on the same node as a
// RawImage, advance the engine by fixed steps and read the picture back from the image. Both sides
// judge a picture by the hue of a single pixel, and the player tests count reported ends in a
// shared counter.
const std::filesystem::path kClip = std::filesystem::path(__FILE__).parent_path() / "colours.webm";

enum class Hue { Red, Blue, Other };

// Reads four bytes per pixel, so pixel 272 starts at byte 1088. The pixel must lie inside the
// buffer, as nothing checks it here. The wide thresholds let a lossily compressed colour still
// count as pure red or blue.
Hue HueAt(const std::vector<uint8_t>& rgba, size_t pixel) {
  const uint8_t r = rgba[pixel * 4], g = rgba[pixel * 4 + 1], b = rgba[pixel * 4 + 2];
  if (r > 200 && g < 40 && b < 40) return Hue::Red;
  if (b > 200 && r < 40 && g < 40) return Hue::Blue;
  return Hue::Other;
}

TEST(VideoDecoderTest, DecodesEveryFrameInOrderAndRewinds) {
  std::string error;
  auto decoder = VideoDecoder::Open(kClip, error);
  ASSERT_TRUE(decoder) << error;
  const auto& info = decoder->info();
  EXPECT_EQ(info.width, 32);
  EXPECT_EQ(info.height, 16);
  EXPECT_DOUBLE_EQ(info.frameRate, 10);
  EXPECT_NEAR(info.duration, 1.0, 0.02);
  EXPECT_EQ(info.frameCount, 10);

  VideoFrame frame;
  std::vector<Hue> hues;
  // The same VideoFrame is handed in for each call, so whatever is needed later, here the hue,
  // must be taken out before the next one.
  while (decoder->Next(frame)) {
    ASSERT_EQ(frame.rgba.size(), 32u * 16u * 4u);
    // The number of hues collected so far is the index expected next, so a skipped or repeated
    // frame fails here.
    EXPECT_EQ(frame.index, static_cast<int64_t>(hues.size()));
    EXPECT_NEAR(frame.time, 0.1 * static_cast<double>(frame.index), 1e-3);
    // Pixel 32 * 8 + 16 is row 8, column 16, the middle of the picture and away from its edges.
    hues.push_back(HueAt(frame.rgba, 32 * 8 + 16));
  }
  EXPECT_TRUE(decoder->error().empty()) << decoder->error();
  const std::vector<Hue> expected{Hue::Red,  Hue::Red,  Hue::Red,  Hue::Red,  Hue::Red,
                                  Hue::Blue, Hue::Blue, Hue::Blue, Hue::Blue, Hue::Blue};
  EXPECT_EQ(hues, expected);

  // The decoder has run to its end by now, so this also shows that a finished decoder can be used
  // again.
  ASSERT_TRUE(decoder->Rewind());
  ASSERT_TRUE(decoder->Next(frame));
  EXPECT_EQ(frame.index, 0);
  EXPECT_EQ(HueAt(frame.rgba, 0), Hue::Red);
}

TEST(VideoDecoderTest, BrokenFilesOpenAsNothingOrEndEarly) {
  TempDir dir;
  std::ifstream in(kClip, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 200u);
  std::string flipped = bytes;
  // Inverts every seventh byte from a third of the file on. The first third stays intact, so the
  // damage falls behind the start of the file.
  for (size_t i = bytes.size() / 3; i < bytes.size(); i += 7) flipped[i] = static_cast<char>(~flipped[i]);
  const struct {
    const char* name;
    std::string contents;
    // An upper bound, not an exact count: half a file may give fewer than nine frames, but it must
    // not give all ten.
    int maxFrames;
  } cases[] = {
      {"empty.webm", "", 0},
      {"text.webm", "this is not a video at all", 0},
      {"head.webm", bytes.substr(0, 60), 0},
      {"half.webm", bytes.substr(0, bytes.size() / 2), 9},
      // Damaged pictures may still decode to something; what counts is that it ends.
      {"flipped.webm", flipped, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / c.name;
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before the decoder opens it.
    std::ofstream(path, std::ios::binary) << c.contents;
    std::string error;
    // Either outcome is accepted for a broken file: no decoder together with an error text, or a
    // decoder that stays within the frame limit.
    auto decoder = VideoDecoder::Open(path, error);
    if (!decoder) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    VideoFrame frame;
    // Counting stops at 100, so a decoder that never ends fails the limit below instead of hanging
    // the test.
    int frames = 0;
    while (decoder->Next(frame) && frames < 100) ++frames;
    EXPECT_LE(frames, c.maxFrames);
  }
  std::string error;
  EXPECT_FALSE(VideoDecoder::Open(dir.path() / "missing.webm", error));
  EXPECT_NE(error.find("missing.webm"), std::string::npos);
}

class VideoPlayerTest : public grocer::testing::EngineTest {
 protected:
  // Keeps the image in the fixture for Shown and counts ends through the callback. With
  // playOnAwake off, nothing plays before the test calls Play.
  VideoPlayer* NewPlayer(const std::filesystem::path& clip) {
    SceneNode* node = NewNode("screen");
    image = node->AddComponent<RawImage>();
    auto* player = node->AddComponent<VideoPlayer>();
    player->clip = clip.string();
    player->playOnAwake = false;
    player->loopPointReached = [this] { ++ends; };
    return player;
  }
  // An image without pixels counts as Other, which also keeps HueAt from indexing an empty buffer.
  Hue Shown() const { return image->pixels().empty() ? Hue::Other : HueAt(image->pixels(), 0); }

  RawImage* image = nullptr;
  int ends = 0;
};

TEST_F(VideoPlayerTest, ShowsFramesOnTheGameClockAndEndsOnce) {
  VideoPlayer* player = NewPlayer(kClip);
  player->Play();
  // No step has run yet, so Play itself must put the first frame on the image.
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(Shown(), Hue::Red);
  EXPECT_EQ(image->width(), 32);

  // A step is 1/60 s and a frame lasts 0.1 s: 31 steps give 0.517 s, which falls in frame 5, the
  // first blue one.
  Step(31);  // 0.517 s
  EXPECT_EQ(player->frame(), 5);
  EXPECT_EQ(Shown(), Hue::Blue);

  player->Pause();
  Step(60);
  EXPECT_EQ(player->frame(), 5);
  player->Play();
  // The paused second does not count: 31 + 26 = 57 steps make 0.95 s. Four more make 61 steps,
  // just past the one-second end.
  Step(26);  // 0.95 s: the last frame is still up
  EXPECT_EQ(player->frame(), 9);
  EXPECT_TRUE(player->isPlaying());
  Step(4);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(ends, 1);
  Step(60);
  EXPECT_EQ(ends, 1);

  // Played again after its end, it starts over.
  player->Play();
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(Shown(), Hue::Red);
}

TEST_F(VideoPlayerTest, LoopsAtItsSpeedAndReportsEveryLap) {
  VideoPlayer* player = NewPlayer(kClip);
  player->isLooping = true;
  player->playbackSpeed = 2;
  player->Play();
  // 135 steps are 2.25 s, doubled by the speed to 4.5 s: four whole laps and half of the fifth,
  // which is frame 5.
  Step(60 * 2 + 15);  // 4.5 s of clip
  EXPECT_EQ(ends, 4);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 5);
}

TEST_F(VideoPlayerTest, AClipThatCannotBeOpenedEndsAtOnce) {
  LogCapture log;
  VideoPlayer* player = NewPlayer("video/no-such-clip.webm");
  player->Play();
  // Checked before any step, so the failed opening must be logged during Play itself.
  EXPECT_TRUE(log.Contains("no-such-clip.webm"));
  Step();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(image->pixels().empty());
}

}  // namespace
