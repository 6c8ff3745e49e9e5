// Mixer levels in decibels: the -80 dB silence convention, exposed "V_" parameters and the gain
// of a group through its parents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/json/Json.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

// Checks the decibel arithmetic first, then mixers built by hand and from JSON, and finally the
// project's "Main" mixer reached through the audio service. Only that last part needs a running
// engine, hence its own fixture. An exposed parameter is another name for one group's volume, and
// gains multiply up the parent chain, so writing a parameter also changes the groups below.
TEST(AudioMixerTest, ConvertsBetweenDecibelsAndLinearGain) {
  struct Row {
    float linear;
    float db;
  };
  // Volume sliders send 0..1; 0 is -80 dB, the mixer's silence.
  for (const Row& r : {Row{0, -80}, Row{1, 0}, Row{0.5f, -6.0206f}, Row{0.1f, -20}, Row{1e-6f, -80}}) {
    EXPECT_NEAR(AudioMixer::LinearToDb(r.linear), r.db, 1e-3) << r.linear;
    // 20 * log10(1e-4) is -80, so gains at or below 1e-4 do not survive the round trip. The 1e-6
    // row would be -120 dB, is held at -80 and comes back as 0.
    EXPECT_NEAR(AudioMixer::DbToLinear(r.db), r.linear > 1e-4f ? r.linear : 0, 1e-5) << r.db;
  }
  EXPECT_EQ(AudioMixer::DbToLinear(-200), 0);
  EXPECT_EQ(AudioMixer::DbToLinear(std::numeric_limits<float>::quiet_NaN()), 0);
  // +20 dB is a factor of 10; without the cap, 40 dB would give 100.
  EXPECT_NEAR(AudioMixer::DbToLinear(40), 10, 1e-4);  // capped at +20 dB
}

TEST(AudioMixerTest, ExposedParameterSetsTheGroupAndItsChildren) {
  AudioMixer mixer("Test");
  ASSERT_TRUE(mixer.AddGroup("Master", {}, -6.0206f));
  AudioMixerGroup* music = mixer.AddGroup("MUSIC", "Master");
  AudioMixerGroup* jingle = mixer.AddGroup("Jingle", "MUSIC");
  ASSERT_TRUE(music && jingle);
  ASSERT_TRUE(mixer.Expose("V_MUSIC", "MUSIC"));
  // -6.0206 dB halves the signal: 0.5 from Master, times 1 for each of the two groups below.
  // Halving MUSIC as well gives 0.25.
  EXPECT_NEAR(mixer.EffectiveGain(*jingle), 0.5f, 1e-4);

  ASSERT_TRUE(mixer.SetFloat("V_MUSIC", -6.0206f));
  EXPECT_NEAR(mixer.EffectiveGain(*jingle), 0.25f, 1e-4);
  ASSERT_TRUE(mixer.SetFloat("V_MUSIC", -80));
  EXPECT_EQ(mixer.EffectiveGain(*music), 0);
  EXPECT_EQ(mixer.EffectiveGain(*jingle), 0);

  float db = 1;
  ASSERT_TRUE(mixer.SetFloat("V_MUSIC", -500));
  ASSERT_TRUE(mixer.GetFloat("V_MUSIC", db));
  EXPECT_EQ(db, -80);
  // Clearing returns the group to its own volume, 0 dB here because MUSIC was added without one.
  ASSERT_TRUE(mixer.ClearFloat("V_MUSIC"));
  ASSERT_TRUE(mixer.GetFloat("V_MUSIC", db));
  EXPECT_EQ(db, 0);

  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("V_NONE", 0));
  EXPECT_FALSE(mixer.GetFloat("V_NONE", db));
  // NaN is refused and leaves the stored level as it was.
  EXPECT_FALSE(mixer.SetFloat("V_MUSIC", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(mixer.GetFloat("V_MUSIC", db));
  EXPECT_EQ(db, 0);
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST(AudioMixerTest, LoadSkipsWhatDoesNotFitAndKeepsTheRest) {
  auto doc = Json::Parse(R"({
    "groups": [{"name": "Master"}, {"name": "SOUND", "parent": "Master", "volume": -10},
               {"name": "Orphan", "parent": "Nowhere"}, {"name": "SOUND"}, {"name": "Loop", "parent": "Loop"}],
    "exposed": [{"name": "V_SOUND", "group": "SOUND"}, {"name": "V_GHOST", "group": "Ghost"}]})");
  ASSERT_TRUE(doc);
  AudioMixer mixer("Test");
  LogCapture log;
  EXPECT_FALSE(mixer.Load(*doc, "test mixer"));
  // The four faults are the unknown parent, the second SOUND, the group that is its own parent and
  // the parameter for a missing group. The first SOUND stands, so its -10 dB is read back below.
  EXPECT_EQ(log.errors().size(), 4u);
  EXPECT_FALSE(mixer.FindGroup("Orphan"));
  EXPECT_FALSE(mixer.FindGroup("Loop"));
  EXPECT_EQ(mixer.exposedParameters(), std::vector<std::string>{"V_SOUND"});
  float db = 0;
  ASSERT_TRUE(mixer.GetFloat("V_SOUND", db));
  EXPECT_EQ(db, -10);
}

class MainMixerTest : public grocer::testing::EngineTest {};

TEST_F(MainMixerTest, TheProjectMixerHasTheChannelsTheSettingsSwitch) {
  auto& audio = engine->RequireService<AudioService>();
  AudioMixer* main = audio.Mixer("Main");
  ASSERT_TRUE(main);
  // A group can be looked up by its bare name or with the mixer's name in front.
  AudioMixerGroup* music = audio.FindGroup("MUSIC");
  AudioMixerGroup* sound = audio.FindGroup("Main/SOUND");
  ASSERT_TRUE(music && sound);
  // Switching music off is -80 dB; the sound channel is left alone.
  ASSERT_TRUE(main->SetFloat("V_MUSIC", -80));
  EXPECT_EQ(main->EffectiveGain(*music), 0);
  EXPECT_EQ(main->EffectiveGain(*sound), 1);
  ASSERT_TRUE(main->SetFloat("V_MUSIC", 0));
  EXPECT_EQ(main->EffectiveGain(*music), 1);

  LogCapture log;
  EXPECT_FALSE(audio.Mixer("../settings/layers"));
  EXPECT_FALSE(audio.FindGroup("Main/Nothing"));
  EXPECT_FALSE(audio.FindGroup("Main/Nothing"));
  // Three lookups fail but two lines are logged, since the repeated group path is reported once.
  EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace
