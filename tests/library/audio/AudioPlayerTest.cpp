// The library's audio player heard through the memory device: voices in channels, the rules for a
// clip that already plays, the voice pool, fades, scene exits and the mixer volume in decibels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "src/tern_library/audio/AudioComponents.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tern_library/common/LoadSceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Tern_Library::Audio;
using grocer::testing::LogCapture;

namespace {

// Plays short clips of one constant level through the audio player into a memory device and reads
// back what was mixed. Because the samples are constant, a recorded value directly gives volume
// times the number of voices: two clips at full volume read 0.5. Time moves only by Step, 60 to
// the second, so a half-second clip lasts 30 steps, and tests check just before and just after
// that point. Each test also looks at the player's own lists, where a voice must be either free or
// in one channel.
constexpr float kLevel = 0.25f;  // every test clip is this constant level

class AudioPlayerTest : public grocer::testing::EngineTest {
 protected:
  // Components are registered before Ins is asked for the player, and recording starts before any
  // play, so SoundingFrames counts from the first sample. In steps, tone and other last 30 and
  // long lasts 120.
  AudioPlayerTest() {
    Tern_Library::Common::RegisterCommonComponents();
    RegisterAudioComponents();
    Register("tone", 0.5);
    Register("other", 0.5);
    Register("long", 2);
    device().StartRecording(120);
    player = AudioPlayer::Ins();
  }

  AudioService& audio() { return engine->RequireService<AudioService>(); }
  // The cast is to a reference, so an engine set up with another kind of device throws
  // std::bad_cast here instead of giving wrong readings.
  MemoryAudioDevice& device() { return dynamic_cast<MemoryAudioDevice&>(audio().device()); }
  void Register(const char* name, double seconds) {
    auto samples = std::make_shared<ClipSamples>();
    samples->frequency = 44100;
    samples->channels = 1;
    // 0.25 * 32768 is exactly 8192, so the level comes back without rounding. kLevel must stay
    // below 1, since 32768 does not fit in int16_t.
    samples->data.assign(static_cast<size_t>(seconds * 44100), static_cast<int16_t>(kLevel * 32768));
    AudioClip clip;
    clip.name = name;
    clip.samples = std::move(samples);
    audio().RegisterClip(std::move(clip));
  }
  // Flags such as CanStackPlay, IgnoreIfPlaying and StopAll keep their defaults; a test that needs
  // one sets it on the returned copy.
  static AudCommonConf Conf(const char* channel, float volume = 1, bool loop = false) {
    AudCommonConf c;
    c.ChannelType = channel;
    c.Volume = volume;
    c.Loop = loop;
    return c;
  }
  // Dereferences the lookup without a check, so the name must be a channel that exists in the
  // player's settings.
  AudioSetting::AudioType& Channel(const char* name) { return *player->setting->GetAudioType(name); }
  // A clip stacked twice is listed twice, and a voice that is fading out is still listed until its
  // fade ends.
  std::vector<std::string> Playing(const char* channel) {
    std::vector<std::string> names;
    for (const Audio* a : Channel(channel).listCurrentAud) names.push_back(a->NameClip());
    return names;
  }
  /// The level heard in the last recorded frame.
  float Now() { return device().recorded().empty() ? 0 : device().recorded()[device().recorded().size() - 2]; }
  // Counts sample frames, 44100 to the second, not engine steps. The recording is interleaved
  // stereo, so 2 * f reads the first channel of frame f.
  size_t SoundingFrames() {
    size_t n = 0;
    for (size_t f = 0; f < device().recordedFrames(); ++f)
      if (device().recorded()[2 * f] != 0) ++n;
    return n;
  }
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    for (const auto& h : device().heard()) names.push_back(h.clip);
    return names;
  }
  /// Every voice is free or plays in exactly one channel, and none twice.
  void ExpectPoolConsistent() {
    std::map<const Audio*, int> seen;
    for (const Audio* a : player->listAvailableAud) {
      ++seen[a];
      EXPECT_TRUE(a->NameClip().empty()) << "a free voice holds no clip";
    }
    for (const auto& type : player->setting->listAudioTypes)
      for (const Audio* a : type.listCurrentAud) ++seen[a];
    // A voice lost from both lists makes the map smaller than voiceCount, while a voice listed
    // twice stays one entry with a count of 2. Both checks are needed to catch both errors.
    EXPECT_EQ(seen.size(), player->voiceCount());
    for (const auto& [voice, count] : seen) EXPECT_EQ(count, 1) << "a voice in two places";
  }

  AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, APlayIsHeardAtItsVolumeAndReturnsItsVoiceAfterItsLength) {
  ASSERT_TRUE(player);
  // The player lives in the persistent scene, which is what lets it outlast a scene change.
  EXPECT_EQ(&player->node().scene(), &engine->scenes().persistent());
  std::vector<std::string> ends;
  AudCommonConf conf = Conf("SOUND", 0.5f);
  conf.OnComplete.AddListener([&] { ends.push_back("conf"); });
  player->PlayAudioClip("tone", conf, [&] { ends.push_back("call"); });
  EXPECT_EQ(Playing("SOUND"), std::vector<std::string>{"tone"});
  Step(15);
  EXPECT_FLOAT_EQ(Now(), kLevel * 0.5f);
  // 28 steps have passed, two short of the clip's 30, so no callback may have run yet; the next
  // four steps go past the end.
  Step(13);
  EXPECT_TRUE(ends.empty());
  Step(4);
  // The listener on the configuration runs before the callback given to the call.
  EXPECT_EQ(ends, (std::vector<std::string>{"conf", "call"}));
  EXPECT_TRUE(Playing("SOUND").empty());
  EXPECT_EQ(player->listAvailableAud.size(), 1u);
  EXPECT_EQ(SoundingFrames(), 22050u) << "half a second, whole";
  ExpectPoolConsistent();
}

// The expected values follow 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. Zero has no
// finite logarithm, so it is pinned to -80.
TEST_F(AudioPlayerTest, ChangeVolSetsTheChannelInDecibelsAndAMutedChannelStaysSilent) {
  const struct {
    float value;
    float db;
  } cases[] = {{0, -80}, {1, 0}, {0.5f, -6.0206f}, {0.1f, -20}};
  AudioMixer& mixer = *audio().Mixer("Main");
  for (const auto& c : cases) {
    player->ChangeVol("SOUND", c.value);
    // Starts at a value that no case expects, so a read that leaves it untouched cannot pass as a
    // result.
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("V_SOUND", db));
    EXPECT_NEAR(db, c.db, 1e-3) << c.value;
  }
  // SOUND is muted before its play and MUSIC after its play, with no step in between, so both
  // orders must give silence from the first sample.
  player->ChangeVol("SOUND", 0);
  player->PlayAudioClip("long", Conf("SOUND"));
  player->PlayAudioClip("long", Conf("MUSIC"));
  player->ChangeVol("MUSIC", 0);
  Step(20);
  EXPECT_EQ(SoundingFrames(), 0u);
  EXPECT_EQ(Playing("SOUND").size(), 1u) << "it plays on, unheard";
  // The clip has used 20 of its 120 steps, so the level heard next comes from the same play, not
  // from a new one.
  player->ChangeVol("SOUND", 1);
  Step(2);
  EXPECT_FLOAT_EQ(Now(), kLevel) << "unmuted at once";

  LogCapture log;
  player->ChangeVol("NOPE", 0);
  EXPECT_TRUE(log.Contains("CANNOT FIND TYPE: NOPE"));
}

TEST_F(AudioPlayerTest, AClipThatPlaysAgainRestartsStacksOrIsDropped) {
  // The second play comes 15 steps into a 30-step clip. A restart or a stacked play therefore ends
  // 30 steps later, while an ignored one leaves the first play to end after the remaining 15.
  const struct {
    const char* rule;
    bool canStack;
    bool ignoreIfPlaying;
    size_t voices;
    float level;
    int framesToEnd;  // after the second play
  } cases[] = {
      {"restart", false, false, 1, kLevel, 30},
      {"CanStackPlay", true, false, 2, 2 * kLevel, 30},
      {"IgnoreIfPlaying", false, true, 1, kLevel, 15},
  };
  // Half-second clips, played again a quarter of a second in.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    AudCommonConf conf = Conf("SOUND");
    conf.CanStackPlay = c.canStack;
    conf.IgnoreIfPlaying = c.ignoreIfPlaying;
    player->PlayAudioClip("tone", conf);
    Step(15);
    player->PlayAudioClip("tone", conf);
    Step(2);
    EXPECT_EQ(Playing("SOUND").size(), c.voices);
    EXPECT_FLOAT_EQ(Now(), c.level);
    // With the two steps above, this stops two steps before the expected end: 28 of 30, or 13 of
    // 15. The six steps that follow pass the end and leave the channel empty for the next case.
    Step(c.framesToEnd - 4);
    EXPECT_FALSE(Playing("SOUND").empty());
    Step(6);
    EXPECT_TRUE(Playing("SOUND").empty()) << "the last play ended on time";
    ExpectPoolConsistent();
  }
}

TEST_F(AudioPlayerTest, StopAllEmptiesItsChannelAndNoOther) {
  AudCommonConf stack = Conf("SOUND");
  stack.CanStackPlay = true;
  player->PlayAudioClip("tone", stack);
  player->PlayAudioClip("other", stack);
  player->PlayAudioClip("long", Conf("MUSIC", 1, true));
  AudCommonConf first = Conf("SOUND");
  // StopAll works before the new play takes its voice. Three voices exist, two are freed, one of
  // those is taken again, and so one stays free.
  first.StopAll = true;
  player->PlayAudioClip("long", first);
  EXPECT_EQ(Playing("SOUND"), std::vector<std::string>{"long"});
  EXPECT_EQ(Playing("MUSIC"), std::vector<std::string>{"long"});
  EXPECT_EQ(player->voiceCount(), 3u) << "the new play took a voice the stop had freed";
  EXPECT_EQ(player->listAvailableAud.size(), 1u);
  Step(2);
  // One voice in SOUND and one in MUSIC, each at full volume, add up to twice the level; a voice
  // left over from the stop would raise it.
  EXPECT_FLOAT_EQ(Now(), 2 * kLevel);
  ExpectPoolConsistent();
}

TEST_F(AudioPlayerTest, ThePoolGrowsOnlyWhenEveryVoiceIsBusyAndALoopKeepsItsVoice) {
  AudCommonConf stack = Conf("SOUND");
  stack.CanStackPlay = true;
  // The third play repeats a clip that is still sounding, so it takes a third voice only because
  // the configuration allows stacking.
  for (const char* clip : {"tone", "other", "tone"}) player->PlayAudioClip(clip, stack);
  EXPECT_EQ(player->voiceCount(), 3u);
  // Two steps more than the clips last, so the three voices are back in the pool and the next two
  // plays need no new one.
  Step(32);
  EXPECT_EQ(player->listAvailableAud.size(), 3u);
  player->PlayAudioClip("tone", stack);
  player->PlayAudioClip("long", Conf("MUSIC", 1, true));
  EXPECT_EQ(player->voiceCount(), 3u);
  EXPECT_EQ(player->listAvailableAud.size(), 1u);

  // Five seconds take the two-second loop past its end twice, while the half-second clip has long
  // returned its voice.
  Step(60 * 5);
  EXPECT_EQ(Playing("MUSIC"), std::vector<std::string>{"long"}) << "a loop never returns its voice by itself";
  EXPECT_FLOAT_EQ(Now(), kLevel);
  player->StopAudioClip("long", "MUSIC");
  EXPECT_TRUE(Playing("MUSIC").empty());
  EXPECT_EQ(player->listAvailableAud.size(), 3u);
  player->StopAudioClip("long", "MUSIC");  // stopping what does not play does nothing
  EXPECT_EQ(player->listAvailableAud.size(), 3u);
  Step(2);
  EXPECT_EQ(Now(), 0);
  ExpectPoolConsistent();
}

TEST_F(AudioPlayerTest, AFadeOutReachesSilenceOverItsTimeAndReturnsTheVoiceOnce) {
  const AudCommonConf loop = Conf("MUSIC", 1, true);
  player->PlayAudioClip("long", loop);
  Step(5);
  int faded = 0;
  player->StopEaseAudioClip("long", loop, Ease::Linear, [&] { ++faded; });
  Step(23);
  // The tolerance allows a volume between 0.44 and 0.56 after 23 steps. Together with the silence
  // required at 48 steps, it holds the fade to its length and to a straight line.
  EXPECT_NEAR(Now(), kLevel / 2, kLevel * 0.06) << "half way, half as loud";
  Step(25);
  EXPECT_EQ(Now(), 0);
  EXPECT_EQ(faded, 1);
  EXPECT_TRUE(Playing("MUSIC").empty());

  // A play whose length ends during its fade: only the fade returns the voice, and the play's
  // own end never fires.
  int ended = 0;
  AudCommonConf once = Conf("SOUND");
  once.OnComplete.AddListener([&] { ++ended; });
  player->PlayAudioClip("tone", once);
  Step(15);
  player->StopEaseAudioClip("tone", once, Ease::Linear, [&] { ++faded; });
  // 35 steps after its start the 30-step clip has passed its length, but the fade still owns the
  // voice. Returning it here as well would put it in the pool twice.
  Step(20);
  EXPECT_EQ(Playing("SOUND"), std::vector<std::string>{"tone"}) << "still fading at its length";
  ExpectPoolConsistent();
  Step(30);
  EXPECT_EQ(faded, 2);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(Playing("SOUND").empty());
  ExpectPoolConsistent();
  player->StopEaseAudioClip("tone", once, Ease::Linear, [&] { ++faded; });  // nothing plays it
  Step(60);
  // A fade that finds no voice drops its callback; it is called neither at once nor after the time
  // a fade would take.
  EXPECT_EQ(faded, 2);
}

TEST_F(AudioPlayerTest, AVoiceStoppedWhileFadingIsNotStoppedAgainByTheFade) {
  player->PlayAudioClip("long", Conf("MUSIC", 1, true));
  Step(2);
  int faded = 0;
  player->StopEaseAudioClip("long", Conf("MUSIC"), Ease::Linear, [&] { ++faded; });
  Step(10);
  AudCommonConf next = Conf("MUSIC", 1, true);
  next.StopAll = true;
  player->PlayAudioClip("other", next);  // takes the same voice
  // A count of one proves that the new clip reuses the fading voice, which is the case under test.
  // With a second voice the old fade could not touch the new play.
  EXPECT_EQ(player->voiceCount(), 1u);
  // Longer than the fade would have run. A fade left alive would by now have lowered or stopped
  // the new clip and raised the counter.
  Step(60);
  EXPECT_EQ(Playing("MUSIC"), std::vector<std::string>{"other"});
  EXPECT_FLOAT_EQ(Now(), kLevel) << "heard at full volume";
  EXPECT_EQ(faded, 0);
  ExpectPoolConsistent();
}

TEST_F(AudioPlayerTest, LeavingASceneStopsTheChannelsMarkedSo) {
  engine->assets().Override("scenes/TestAudioNext.json", R"({"nodes": [{"name": "n"}]})");
  // These two checks guard the test's premise: one channel is marked to stop on a scene change and
  // the other is not. If the settings change, the test fails here and not in a puzzling way later.
  ASSERT_TRUE(Channel("MUSIC").isDestroyOnLoad);
  ASSERT_FALSE(Channel("SOUND").isDestroyOnLoad);
  player->PlayAudioClip("long", Conf("MUSIC", 1, true));
  player->PlayAudioClip("long", Conf("SOUND", 0.5f));
  Step(3);
  // Full volume in MUSIC plus half volume in SOUND gives 1.5 times the level; after the scene
  // change just the half from SOUND remains.
  EXPECT_FLOAT_EQ(Now(), kLevel * 1.5f);
  auto* loader = Tern_Library::Common::LoadSceneManager::Instance();
  ASSERT_TRUE(loader);
  loader->LoadScene("TestAudioNext");
  Step(3);
  EXPECT_EQ(loader->CurrentScene(), "TestAudioNext");
  EXPECT_EQ(AudioPlayer::Ins(), player) << "the player outlives the scene";
  EXPECT_TRUE(Playing("MUSIC").empty());
  EXPECT_EQ(Playing("SOUND"), std::vector<std::string>{"long"});
  EXPECT_FLOAT_EQ(Now(), kLevel * 0.5f);
  ExpectPoolConsistent();
}

TEST_F(AudioPlayerTest, AnUnknownChannelOrClipPlaysNothing) {
  LogCapture log;
  player->PlayAudioClip("tone", Conf("NOPE"));
  player->StopAudioClip("tone", "NOPE");
  player->StopEaseAudioClip("tone", Conf("NOPE"), Ease::Linear);
  // One error for each of the three calls, so neither stopping nor fading passes over an unknown
  // channel in silence.
  EXPECT_EQ(log.errors().size(), 3u);
  EXPECT_TRUE(log.Contains("AUDIO PLAYER => CANNOT FIND TYPE: NOPE"));
  player->PlayAudioClip("no such clip", Conf("SOUND"));
  // The pool starts empty and must stay so: a clip that cannot be found may not cost a voice.
  EXPECT_EQ(player->voiceCount(), 0u);
  EXPECT_TRUE(Playing("SOUND").empty());
}

}  // namespace
