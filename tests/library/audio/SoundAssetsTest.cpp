// The three kinds of sound asset, and the game's sound catalogue: every sound of the Audio
// Manager reaches one of our own clips in its channel, and the footsteps start and stop once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "src/tern_library/audio/AudioComponents.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/audio/PlayAudioChannelSO.h"
#include "src/tern_library/audio/PlayListAudioChannelSO.h"
#include "src/tern_library/audio/PlayRandomChannelSO.h"
#include "src/tern_library/common/CommonComponents.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Tern_Library::Audio;
using grocer::testing::LogCapture;

namespace {

// Plays the library's sound assets and the game's sound catalogue through a memory device, then
// compares what each channel holds with what the device heard. Single, random and playlist assets
// are built by hand from short test clips, while the catalogue tests use the clips the engine
// already knows. Playing shows the voices active now, and Heard shows the clips started so far, in
// order, so a sound that goes on after a stop appears as a growing count. Time passes only through
// Step, at 60 steps a second.
class SoundAssetsTest : public grocer::testing::EngineTest {
 protected:
  // The components are registered before the player is asked for, and recording is on before the
  // first sound.
  SoundAssetsTest() {
    Tern_Library::Common::RegisterCommonComponents();
    RegisterAudioComponents();
    device().StartRecording(120);
    player = AudioPlayer::Ins();
  }

  AudioService& audio() { return engine->RequireService<AudioService>(); }
  MemoryAudioDevice& device() { return dynamic_cast<MemoryAudioDevice&>(audio().device()); }
  // Makes a mono clip of constant samples; its length is cut down to whole samples, so 0.25 s
  // becomes 11025 of them.
  void Register(const char* name, double seconds) {
    auto samples = std::make_shared<ClipSamples>();
    samples->frequency = 44100;
    samples->channels = 1;
    samples->data.assign(static_cast<size_t>(seconds * 44100), 8192);
    AudioClip clip;
    clip.name = name;
    clip.samples = std::move(samples);
    audio().RegisterClip(std::move(clip));
  }
  static AudCommonConf Conf(const char* channel, float volume = 1) {
    AudCommonConf c;
    c.ChannelType = channel;
    c.Volume = volume;
    return c;
  }
  // Dereferences the looked-up channel without a check, so it takes existing channel names only.
  std::vector<std::string> Playing(const char* channel) {
    std::vector<std::string> names;
    for (const Audio* a : player->setting->GetAudioType(channel)->listCurrentAud) names.push_back(a->NameClip());
    return names;
  }
  // Keeps clips that have already ended, unlike Playing, which makes it the record to use for
  // order and repeats.
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    for (const auto& h : device().heard()) names.push_back(h.clip);
    return names;
  }

  AudioPlayer* player = nullptr;
};

TEST_F(SoundAssetsTest, ASingleClipPlaysUnderTheConfigurationAskedFor) {
  Register("tone", 1);
  PlayAudioChannelSO sound;
  sound.Clip = "tone";
  sound.Confs = {Conf("SOUND"), Conf("MUSIC", 0.5f)};
  // Without an index the first configuration is used, here SOUND; the call below picks the second,
  // MUSIC at half volume.
  sound.Play();
  sound.Play(1);
  EXPECT_EQ(Playing("SOUND"), std::vector<std::string>{"tone"});
  EXPECT_EQ(Playing("MUSIC"), std::vector<std::string>{"tone"});
  LogCapture log;
  sound.Play(2);
  // The index is checked at both ends: 2 is one past the last configuration and -1 is below the
  // first. Each logs one error and plays nothing.
  sound.Play(-1);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.Contains("Out of index Conf: tone"));
  // Without a channel name, Stop acts on the channel of the first configuration, so the copy in
  // MUSIC plays on until it is named.
  sound.Stop();
  EXPECT_TRUE(Playing("SOUND").empty());
  EXPECT_FALSE(Playing("MUSIC").empty());
  sound.Stop("MUSIC");
  EXPECT_TRUE(Playing("MUSIC").empty());
}

TEST_F(SoundAssetsTest, ARandomSoundPlaysTheClipItPicked) {
  Register("a", 1);
  Register("b", 1);
  PlayRandomChannelSO sound;
  sound.Clip = {"a", "b"};
  sound.Confs = {Conf("SOUND")};
  std::set<std::string> picked;
  // If both clips are equally likely, twenty picks all land on the same one about once in 500,000
  // runs, so the check for two different clips is steady enough.
  for (int i = 0; i < 20; ++i) {
    sound.Play();
    ASSERT_GE(sound.currentIndex, 0);
    ASSERT_LT(sound.currentIndex, 2);
    const std::string clip = sound.Clip[static_cast<size_t>(sound.currentIndex)];
    picked.insert(clip);
    EXPECT_NE(std::find(Playing("SOUND").begin(), Playing("SOUND").end(), clip), Playing("SOUND").end());
    // currentIndex still holds the last pick at this point, and stopping depends on it: the asset
    // has to stop the clip it chose, not choose again.
    sound.Stop();
    EXPECT_TRUE(Playing("SOUND").empty()) << "Stop stops the clip it picked last";
  }
  EXPECT_EQ(picked.size(), 2u);
  LogCapture log;
  // The index selects a configuration, not a clip: there are two clips but one configuration, so 1
  // is out of range.
  sound.Play(1);
  EXPECT_TRUE(log.Contains("Out of index Conf: "));
}

TEST_F(SoundAssetsTest, APlaylistPlaysItsClipsOneAfterAnotherUntilStopped) {
  Register("one", 0.25);
  Register("two", 0.25);
  Register("three", 0.25);
  PlayListAudioChannelSO list;
  list.Clip = {"one", "two", "three"};
  list.TypeChannel = "SOUND";
  list.Conf = Conf("SOUND");
  list.Play();
  Step(60 * 2);  // eight entries of a quarter second
  const std::vector<std::string> heard = Heard();
  // Eight starts fit in two seconds if no time is lost; asking for seven leaves room for the step
  // or so that may pass between entries. The gap allowed below is 11025 samples for the clip plus
  // two steps of 735, or 12495.
  ASSERT_GE(heard.size(), 7u);
  // The remainder wraps the list, so the fourth clip heard must be the first one again.
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], list.Clip[i % 3]) << i;
  // Each entry follows the one before within a frame.
  for (size_t i = 1; i < device().heard().size(); ++i)
    EXPECT_LE(device().heard()[i].frame - device().heard()[i - 1].frame, 11025u + 2 * 735u);
  list.Stop();
  EXPECT_TRUE(Playing("SOUND").empty());
  // Taken after the stop; a playlist still alive would add about four starts in the next second.
  const size_t count = device().heard().size();
  Step(60);
  EXPECT_EQ(device().heard().size(), count) << "a stop ends the playlist";

  list.Shuffle = true;
  for (int round = 0; round < 5; ++round) {
    list.Play();
    // Sorts a copy, so the playlist's own order stays as it was shuffled. Sorting back to 0, 1, 2
    // proves that no clip is missing or repeated, whatever the order was.
    std::vector<int> order = list.listOrder;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2})) << "each clip once";
    list.Stop();
  }
  list.Play();
  int faded = 0;
  // The quarter-second clip reaches its length within the 60 steps that follow. Neither that nor
  // the end of the fade may start the next entry.
  list.StopEase(Ease::Linear, [&] { ++faded; });
  Step(60);
  EXPECT_EQ(faded, 1);
  EXPECT_TRUE(Playing("SOUND").empty()) << "a faded playlist does not go on";
}

TEST_F(SoundAssetsTest, EverySoundOfTheCatalogueIsOneOfOurClips) {
  AudioManager* sounds = AudioManager::Ins();
  ASSERT_TRUE(sounds);
  const struct {
    void (AudioManager::*play)();
    const char* clip;
    const char* channel;
  } cases[] = {
      {&AudioManager::PlayBackgroundMusic, "store_theme", "MUSIC"},
      {&AudioManager::PlayAudClick, "click", "SOUND"},
      {&AudioManager::PlayAudCheckOutSuccess, "checkout_success", "SOUND"},
      {&AudioManager::PlayAudCheckOutFail, "checkout_fail", "SOUND"},
      {&AudioManager::PlayAudClickNumber, "keypad", "SOUND"},
      {&AudioManager::PlayAudThrowItem, "throw_box", "SOUND"},
      {&AudioManager::PlayPlaceItem, "place_item", "SOUND"},
      {&AudioManager::PlayOpenBox, "open_box", "SOUND"},
      {&AudioManager::PlayCoin, "coin", "SOUND"},
      {&AudioManager::PlayMoney, "money", "SOUND"},
      {&AudioManager::PlayNoti, "reward_box", "SOUND"},
      {&AudioManager::PlayShipNoti, "delivery", "SOUND"},
  };
  // Capturing starts after the manager exists, so it covers the plays below and not the manager's
  // setup.
  LogCapture log;
  // The sounds are started without a step between them, so none has time to end before the device
  // is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    (sounds->*c.play)();
    const auto playing = Playing(c.channel);
    EXPECT_NE(std::find(playing.begin(), playing.end(), c.clip), playing.end());
    const AudioClip* clip = audio().Clip(c.clip);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length, 0);
  }
  // The device hears a clip only once frames are mixed, so the count below needs these steps.
  Step(2);
  // The message is evaluated only when the check fails, so front is not called on an empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  // The same number of starts as cases means that no method plays an extra clip and none is
  // dropped for lack of a voice.
  EXPECT_EQ(device().heard().size(), std::size(cases));
  EXPECT_TRUE(audio().Clip("store_theme")->loop);
  sounds->StopBackgroundMusic();
  EXPECT_TRUE(Playing("MUSIC").empty());
}

TEST_F(SoundAssetsTest, FootstepsStartOnceAndStopOnce) {
  AudioManager* sounds = AudioManager::Ins();
  ASSERT_TRUE(sounds);
  for (int i = 0; i < 5; ++i) sounds->PlayFootAud();
  EXPECT_TRUE(sounds->playFoodAud);
  ASSERT_EQ(Playing("SOUND").size(), 1u) << "however often the stick reports movement";
  // Only the prefix is compared, because which of the footstep clips comes first is not fixed.
  EXPECT_EQ(Playing("SOUND")[0].rfind("footstep_", 0), 0u);
  Step(60);
  EXPECT_GE(device().heard().size(), 2u) << "one step after another";
  sounds->StopFootAud();
  EXPECT_FALSE(sounds->playFoodAud);
  EXPECT_TRUE(Playing("SOUND").empty());
  // A second stop must be harmless, and the unchanged count after another second shows that no
  // step was still waiting to start.
  sounds->StopFootAud();
  const size_t steps = device().heard().size();
  Step(60);
  EXPECT_EQ(device().heard().size(), steps);
}

}  // namespace
