// Audio sources on the frame loop: one-shot clips end by themselves after length / pitch of real
// time, loops go on, mixer parameters reach the voices the device hears.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

// Plays clips through an AudioSource while the test steps the engine frame by frame at 60 Hz, and
// checks the playing state, the position and the gain. The constructor swaps in a small catalogue,
// and NewSource() gives a source one of its clips. Tests then call Play() and Step(), and read
// either the source itself or the voice list that AudioService builds from the playing sources.
// The last tests fill sources from a template, name clips and groups that do not exist, and let a
// WAV header override a listed length.
class AudioSourceTest : public grocer::testing::EngineTest {
 protected:
  AudioSourceTest() {
    // Before the service reads the catalogue.
    engine->assets().Override("audio/clips.json", R"({
      "beep": {"file": "audio/no-such-file.wav", "length": 1.0},
      "music": {"length": 2.0, "loop": true}})");
  }
  AudioService& audio() { return engine->RequireService<AudioService>(); }
  AudioSource* NewSource(const char* clip, bool loop = false) {
    auto* s = NewNode("speaker")->AddComponent<AudioSource>();
    // Sources play on awake by default. Switching that off keeps the source silent until the test
    // calls Play(), so frames can be counted from there.
    s->playOnAwake = false;
    s->loop = loop;
    EXPECT_TRUE(s->SetClip(std::string(clip)));
    return s;
  }
};

TEST_F(AudioSourceTest, OneShotStopsAfterItsLengthOverPitchAndALoopGoesOn) {
  AudioSource* once = NewSource("beep");
  AudioSource* fast = NewSource("beep");
  // At pitch 2 the one-second clip lasts 1 / 2 = 0.5 s, or 30 frames. The checks stand at 29 and
  // 31 frames, one on either side of the end.
  fast->pitch = 2;
  AudioSource* music = NewSource("music", true);
  once->Play();
  fast->Play();
  music->Play();

  Step(29);
  EXPECT_TRUE(fast->isPlaying());
  Step(2);
  EXPECT_FALSE(fast->isPlaying());
  Step(27);  // 58 frames: just short of one second
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 58.0 / 60, 1e-4);
  // Frame 60 completes the clip's second. A finished one-shot also goes back to position 0 rather
  // than staying at its end.
  Step(2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0);

  Step(60 * 5 + 30);  // 6.5 s in all: a 2 s loop stands at 0.5 s
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, PlaysOnRealTimeWhileTheGameClockIsPaused) {
  AudioSource* click = NewSource("beep");
  click->Play();
  // With a time scale of 0 the game clock stands still, yet 61 frames of real time still carry the
  // clip past its 60-frame length.
  engine->time().SetTimeScale(0);
  Step(61);
  EXPECT_FALSE(click->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndDisablingStops) {
  AudioSource* s = NewSource("beep");
  s->Play();
  Step(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Two seconds of pause are twice the clip's length, so a position that still moved would show.
  // After UnPause() the 30 frames already played count: 30 + 29 = 59 is still playing, 61 is over.
  Step(120);
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  s->UnPause();
  Step(29);
  EXPECT_TRUE(s->isPlaying());
  Step(2);
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  // Disabling is a stop and not a pause: the source also leaves the service's count.
  s->node().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio().sourceCount(), 0u);
  // Play-on-awake sources start again when enabled.
  s->playOnAwake = true;
  s->node().SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, MixerParameterAndMuteReachTheVoicesTheDeviceHears) {
  AudioSource* s = NewSource("music", true);
  s->volume = 0.5f;
  s->outputAudioMixerGroup = "Main/MUSIC";
  s->Play();
  const auto& voices = audio().ActiveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip->name, "music");
  EXPECT_NEAR(voices[0].gain, 0.5f, 1e-6);

  // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which multiplies the source's volume: 0.5 *
  // 0.5 = 0.25.
  ASSERT_TRUE(audio().Mixer("Main")->SetFloat("V_MUSIC", -6.0206f));
  EXPECT_NEAR(audio().ActiveVoices()[0].gain, 0.25f, 1e-4);
  // -80 dB has to give a gain of exactly 0. The plain formula would leave 0.0001, hence the exact
  // comparison below.
  ASSERT_TRUE(audio().Mixer("Main")->SetFloat("V_MUSIC", -80));
  EXPECT_EQ(audio().ActiveVoices()[0].gain, 0);
  ASSERT_TRUE(audio().Mixer("Main")->SetFloat("V_MUSIC", 0));
  s->mute = true;
  ASSERT_EQ(audio().ActiveVoices().size(), 1u);  // muted sources keep playing
  EXPECT_EQ(audio().ActiveVoices()[0].gain, 0);
  // Unlike muting, which keeps the voice in the list at gain 0, stopping takes it out.
  s->Stop();
  EXPECT_TRUE(audio().ActiveVoices().empty());
}

TEST_F(AudioSourceTest, SceneFilesConfigureSourcesByField) {
  engine->assets().Override("templates/TestRadio.json", R"({"name": "Radio", "components": [
    {"type": "AudioSource", "fields": {"clip": "music", "loop": true, "volume": 0.5,
                                       "outputAudioMixerGroup": "MUSIC"}}]})");
  SceneNode* radio = SceneBuilder::Instantiate(*engine, scene(), "TestRadio");
  ASSERT_TRUE(radio);
  auto* s = radio->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPlaying());  // play on awake by default
  ASSERT_TRUE(s->outputGroup());
  // The template names the group as a bare "MUSIC", and it resolves to the full path.
  EXPECT_EQ(s->outputGroup()->path, "Main/MUSIC");
  EXPECT_NEAR(s->EffectiveGain(), 0.5f, 1e-6);
}

TEST_F(AudioSourceTest, MissingClipsAndGroupsAreLoggedOnceAndNothingPlays) {
  LogCapture log;
  auto* s = NewNode("speaker")->AddComponent<AudioSource>();
  EXPECT_FALSE(s->SetClip(std::string("nothing")));
  s->clipName = "nothing";
  s->outputAudioMixerGroup = "Main/NOPE";
  // The second Play() and the frames after it meet the same two problems again. The two errors
  // expected at the end are one for the clip and one for the group.
  s->Play();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // An unknown group leaves the gain at the source's own volume, 1 by default, instead of
  // silencing it.
  EXPECT_EQ(s->EffectiveGain(), 1);
  Step(3);
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(AudioSourceTest, ClipLengthComesFromTheWavHeaderWhenTheFileIsThere) {
  // 0.5 s of 8 kHz mono 16-bit silence.
  auto le = [](std::string& out, uint32_t v, int bytes) {
    // Writes the low byte first, the order WAV uses for its numbers.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string wav = "RIFF";
  le(wav, 36 + 8000, 4);
  wav += "WAVEfmt ";
  le(wav, 16, 4);
  le(wav, 1, 2);
  le(wav, 1, 2);
  le(wav, 8000, 4);
  // Bytes per second: 8000 samples of 2 bytes. The 8000 data bytes below therefore last 8000 /
  // 16000 = 0.5 s.
  le(wav, 16000, 4);
  le(wav, 2, 2);
  le(wav, 16, 2);
  wav += "data";
  le(wav, 8000, 4);
  wav.append(8000, '\0');
  engine->assets().Override("audio/tone.wav", wav);
  // Twenty bytes end right after the size of the format chunk, before the first format field, so
  // no length can be read from it.
  engine->assets().Override("audio/broken.wav", wav.substr(0, 20));
  engine->assets().Override("audio/clips.json", R"({
    "tone": {"file": "audio/tone.wav", "length": 9},
    "broken": {"file": "audio/broken.wav", "length": 0.25}})");

  const AudioClip* tone = audio().Clip("tone");
  ASSERT_TRUE(tone);
  // The header wins over the 9 seconds listed in the catalogue. For the broken file, where the
  // header gives nothing, the listed 0.25 s stands.
  EXPECT_FLOAT_EQ(tone->length, 0.5f);
  EXPECT_EQ(tone->frequency, 8000);
  LogCapture log;
  const AudioClip* broken = audio().Clip("broken");
  ASSERT_TRUE(broken);
  EXPECT_FLOAT_EQ(broken->length, 0.25f);
  EXPECT_TRUE(log.Contains("audio/broken.wav"));
}

}  // namespace
