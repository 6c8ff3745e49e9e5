// What the headless device hears on the game clock: a played clip sample for sample at its
// gain, from the frame after it started; mixer levels, loops, pitch and stops; a clip that
// cannot be decoded is logged once and heard as silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

constexpr size_t kFrame = 735;  // sample frames in one 60 Hz frame at 44.1 kHz

class MemoryAudioDeviceTest : public grocer::testing::EngineTest {
 protected:
  MemoryAudioDeviceTest() {
    // 0.25 s of a mono zigzag that is never zero.
    auto zigzag = std::make_shared<ClipSamples>();
    zigzag->frequency = 44100;
    zigzag->channels = 1;
    for (int i = 0; i < 11025; ++i) zigzag->data.push_back(static_cast<int16_t>(1000 + (i % 100) * 200));
    Register("zigzag", zigzag);
    // 1 s of stereo: a constant on the left, its negative on the right.
    auto level = std::make_shared<ClipSamples>();
    level->frequency = 44100;
    level->channels = 2;
    for (int i = 0; i < 44100; ++i) level->data.insert(level->data.end(), {16384, -16384});
    Register("level", level);
    device().StartRecording();
  }

  AudioService& audio() { return engine->RequireService<AudioService>(); }
  void Register(const char* name, std::shared_ptr<const ClipSamples> samples) {
    AudioClip clip;
    clip.name = name;
    clip.samples = std::move(samples);
    audio().RegisterClip(std::move(clip));
  }
  MemoryAudioDevice& device() { return dynamic_cast<MemoryAudioDevice&>(audio().device()); }
  const std::vector<float>& heard() { return device().recorded(); }
  float Left(size_t frame) { return heard()[2 * frame]; }
  float Right(size_t frame) { return heard()[2 * frame + 1]; }

  AudioSource* NewSource(const char* clip, float volume = 1, bool loop = false) {
    auto* s = NewNode("speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->volume = volume;
    s->loop = loop;
    s->outputAudioMixerGroup = "Main/SOUND";
    EXPECT_TRUE(s->SetClip(std::string(clip)));
    return s;
  }
  /// Recorded frames from `from` on that are not silent.
  size_t SoundingFrames(size_t from = 0) {
    size_t n = 0;
    for (size_t f = from; f < device().recordedFrames(); ++f)
      if (Left(f) != 0 || Right(f) != 0) ++n;
    return n;
  }
};

TEST_F(MemoryAudioDeviceTest, APlayedClipIsHeardWholeAtItsGainFromTheNextFrame) {
  Step();
  AudioSource* s = NewSource("zigzag", 0.5f);
  s->Play();
  Step(20);
  EXPECT_FALSE(s->isPlaying());
  ASSERT_EQ(device().recordedFrames(), 21 * kFrame);
  const size_t start = kFrame;  // heard from the frame after the one that played it
  EXPECT_EQ(SoundingFrames(), 11025u);
  EXPECT_EQ(Left(start - 1), 0);
  const ClipSamples& clip = *audio().Clip("zigzag")->samples;
  for (size_t i = 0; i < 11025; ++i) {
    ASSERT_FLOAT_EQ(Left(start + i), clip.data[i] / 32768.0f * 0.5f) << i;
    ASSERT_FLOAT_EQ(Right(start + i), Left(start + i)) << "mono plays on both sides";
  }
  ASSERT_EQ(device().heard().size(), 1u);
  EXPECT_EQ(device().heard()[0].clip, "zigzag");
  EXPECT_EQ(device().heard()[0].frame, kFrame);
  EXPECT_EQ(audio().stats().clipsPlayed, 1u);
  EXPECT_EQ(audio().stats().voicesPeak, 1u);
}

TEST_F(MemoryAudioDeviceTest, TheMixerGroupSetsTheLevelAndMinus80DbIsSilence) {
  AudioSource* s = NewSource("level", 1, true);
  s->Play();
  AudioMixer& mixer = *audio().Mixer("Main");
  ASSERT_TRUE(mixer.SetFloat("V_SOUND", -80));
  Step(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(SoundingFrames(), 0u) << "a muted channel stays silent while its sounds play";

  ASSERT_TRUE(mixer.SetFloat("V_SOUND", -6.0206f));
  const size_t unmuted = device().recordedFrames();
  Step(3);
  // The level ramps up over 5 ms, in steps no listener hears as a click.
  EXPECT_LT(Left(unmuted), 0.01f);
  for (size_t f = unmuted; f < unmuted + 300; ++f) ASSERT_LE(Left(f + 1) - Left(f), 0.5f / 220 + 1e-6f) << f;
  EXPECT_NEAR(Left(unmuted + 400), 0.25f, 1e-4);
  EXPECT_NEAR(Right(unmuted + 400), -0.25f, 1e-4);

  // The master group above it attenuates too.
  ASSERT_TRUE(mixer.FindGroup("Master"));
  mixer.FindGroup("Master")->volumeDb = -6.0206f;
  Step(3);
  EXPECT_NEAR(Left(device().recordedFrames() - 1), 0.125f, 1e-4);
}

TEST_F(MemoryAudioDeviceTest, LoopsGoRoundAndPitchChangesTheSpeed) {
  AudioSource* loop = NewSource("zigzag", 1, true);
  loop->Play();
  Step(61);  // a second: four rounds of the clip
  for (size_t i = 0; i < 3 * 11025; ++i) ASSERT_EQ(Left(i), Left(i + 11025)) << i;
  loop->Stop();

  device().StartRecording();
  AudioSource* fast = NewSource("zigzag", 1);
  fast->pitch = 2;
  fast->Play();
  Step(20);
  EXPECT_NEAR(static_cast<double>(SoundingFrames()), 11025 / 2.0, 1) << "twice the speed, half the length";
}

TEST_F(MemoryAudioDeviceTest, AStopFadesOutInAFewMillisecondsAndARestartPlaysFromTheTop) {
  AudioSource* s = NewSource("level", 1, true);
  s->Play();
  Step(10);
  const size_t stopped = device().recordedFrames();
  s->Stop();
  Step(3);
  EXPECT_NEAR(Left(stopped - 1), 0.5f, 1e-4);
  EXPECT_GT(Left(stopped + 100), 0) << "no cut to silence";
  EXPECT_EQ(Left(stopped + 230), 0) << "silent after 5 ms";

  AudioSource* z = NewSource("zigzag");
  z->Play();
  Step(5);
  z->Play();  // again, while playing
  const size_t restarted = device().recordedFrames();
  Step(2);
  const ClipSamples& clip = *audio().Clip("zigzag")->samples;
  // The old play fades out under the new one, which starts at its first sample.
  EXPECT_GT(Left(restarted), clip.data[0] / 32768.0f);
  EXPECT_FLOAT_EQ(Left(restarted + 300), clip.data[300] / 32768.0f);
  EXPECT_EQ(audio().stats().clipsPlayed, 3u);
}

TEST_F(MemoryAudioDeviceTest, RecordingPicksUpVoicesWhereTheyStand) {
  AudioSource* s = NewSource("zigzag", 1, true);
  s->Play();
  Step(7);  // 6 frames heard
  device().StartRecording();
  Step(2);
  const ClipSamples& clip = *audio().Clip("zigzag")->samples;
  EXPECT_FLOAT_EQ(Left(0), clip.data[7 * kFrame % 11025] / 32768.0f);
}

TEST_F(MemoryAudioDeviceTest, ACatalogueClipIsDecodedOnFirstPlayAndABrokenOneIsSilent) {
  engine->assets().Override("audio/clips.json", R"({
    "click": {"file": "audio/click.ogg"},
    "broken": {"file": "audio/broken.ogg", "length": 0.5}})");
  engine->assets().Override("audio/broken.ogg", "OggS and then nothing a decoder can use");
  LogCapture log;
  const AudioClip* click = audio().Clip("click");
  ASSERT_TRUE(click);
  EXPECT_FALSE(click->samples) << "decoded only when a device plays it";
  EXPECT_NEAR(click->length, 0.051, 0.002);
  NewSource("click")->Play();
  AudioSource* broken = NewSource("broken");
  EXPECT_FLOAT_EQ(broken->clip()->length, 0.5f) << "the listed length stands";
  broken->Play();
  Step(40);
  ASSERT_TRUE(click->samples);
  // The click after its lead of silence (which holds a trace of the encoder's pre-echo).
  EXPECT_LE(SoundingFrames(), click->samples->frames());
  EXPECT_GE(SoundingFrames(), click->samples->frames() - static_cast<size_t>(0.006 * 44100));
  EXPECT_FALSE(broken->isPlaying()) << "the broken clip played its listed length, unheard";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.Contains("audio/broken.ogg")) << log.errors()[0];
}

}  // namespace
