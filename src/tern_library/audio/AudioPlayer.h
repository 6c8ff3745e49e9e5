#pragma once
// The library's audio player: a pool of voices (audio sources on its node) playing clips in the
// channels of the audio settings, each routed to its engine mixer group. It is created on first
// use from the template "Audio player" under the persistent hub and lives for the whole run.
//
// A voice is either free (in listAvailableAud, with no clip and no group) or playing in exactly
// one channel's listCurrentAud. Voices are made when none is free and never destroyed. A play
// that does not loop returns its voice after the clip's length of game time; a looping one only
// when stopped. Leaving a scene stops the channels marked isDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "src/tern_library/audio/AudCommonConf.h"
#include "src/tern_library/audio/Audio.h"
#include "src/tern_library/audio/AudioSetting.h"

namespace Tern_Library::Audio {

class AudioPlayer : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Audio player";
  /// How long StopEaseAudioClip takes.
  static constexpr float kFadeSeconds = 0.75f;

  /// The player, set up when there is none; null without a running engine or its template.
  static AudioPlayer* Ins();
  /// Creates the player from its template under the persistent hub.
  static void Setup();

  AudioSetting* setting = nullptr;
  std::vector<Audio*> listAvailableAud;

  AudioSetting* Setting() const { return setting; }

  /// Plays `clip` (a clip catalogue name) under `conf`; `OnComplete` runs after conf.OnComplete
  /// when a play that does not loop ends.
  void PlayAudioClip(const std::string& clip, const AudCommonConf& conf, std::function<void()> OnComplete = {});
  /// Stops the voices of a channel that play a clip of that name.
  void StopAudioClip(const std::string& name, const std::string& channelName);
  /// Fades the first voice of conf's channel playing `name` from conf.Volume to 0, then stops it
  /// and runs `onFadeComplete`. Nothing when none plays it.
  void StopEaseAudioClip(const std::string& name, const AudCommonConf& conf, engine::Ease ease,
                         std::function<void()> onFadeComplete = {});
  /// Stops one voice and takes it out of the channel; the caller decides where it goes.
  void StopAudio(AudioSetting::AudioType& channelType, Audio& audio);
  /// Stops the channel's voices playing a clip of that name and returns them.
  std::vector<Audio*> StopAudio(AudioSetting::AudioType& channelType, const std::string& name);
  /// Stops every voice of the channel and returns them to the free list.
  void StopAllCurrentAudio(AudioSetting::AudioType& channelType);
  /// Whether a voice of the channel plays a clip of that name.
  bool CheckSoundPlay(const AudioSetting::AudioType& type, const std::string& clip) const;
  /// Takes a free voice (making one when none is free) into the channel, routed to its group.
  Audio* GetAvailableAudio(AudioSetting::AudioType& channelType);
  /// Sets the channel's mixer volume "V_<name>": -80 dB for 0, else 20 log10(value) dB.
  void ChangeVol(const std::string& typeName, float value);
  void Preload() {}

  /// Every voice made so far.
  size_t voiceCount() const { return voices_.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  AudioSetting::AudioType* FindChannel(const std::string& name) const;
  void ReturnToFree(Audio& voice);
  void EndOfPlay(Audio& voice, AudioSetting::AudioType& channel, const AudCommonConf& conf,
                 const std::function<void()>& OnComplete);
  void OnExitScene();

  static engine::Ref<AudioPlayer> ins;
  std::vector<std::unique_ptr<Audio>> voices_;
  int exitListener_ = 0;
  bool duplicate_ = false;
};

}  // namespace Tern_Library::Audio
