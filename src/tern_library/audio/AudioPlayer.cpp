/*
 * Plays clips on pooled voices that move between the free list and a channel's listCurrentAud.
 * PlayAudioClip applies the configuration's rules to the channel, takes a voice from
 * GetAvailableAudio and, for a play that does not loop, schedules EndOfPlay. Natural ends, stops
 * and fades all clear the voice through StopAudio and hand it back with ReturnToFree. The channel
 * lists belong to the settings asset, so Awake and OnDestroy both empty them.
 */
#include "src/tern_library/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "src/tern_library/common/DDOL.h"
#include "src/tern_library/common/DelayCallMaster.h"
#include "src/tern_library/common/LoadSceneManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Tern_Library::Audio {

engine::Ref<AudioPlayer> AudioPlayer::ins;

AudioPlayer* AudioPlayer::Ins() {
  if (!ins) Setup();
  return ins.get();
}

void AudioPlayer::Setup() {
  engine::Engine* e = engine::Engine::Current();
  Common::DDOL* hub = Common::DDOL::Instance();
  if (!e || !hub) return;
  // Instantiating is expected to run the new player's Awake, which sets ins; that is why ins can
  // be tested right after it.
  if (!engine::SceneBuilder::Instantiate(*e, hub->node().scene(), kTemplate, &hub->node()))
    engine::LogError("AudioPlayer: cannot create the template \"{}\"", kTemplate);
  else if (!ins)
    engine::LogError("AudioPlayer: the template \"{}\" has no AudioPlayer", kTemplate);
}

void AudioPlayer::Awake() {
  if (AudioPlayer* existing = ins.get(); existing && existing != this) {
    // Tells this copy's OnDestroy to leave the channel lists and the scene listener alone, since
    // they belong to the first player.
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  ins = this;
  setting = engine().assets().Load<AudioSetting>(AudioSetting::AssetName);
  // Pointers left in the asset would refer to voices this player does not own.
  if (setting)
    for (auto& type : setting->listAudioTypes) type.listCurrentAud.clear();
  // The listener holds a Ref and checks it, so a call after the player is gone does nothing.
  engine::Ref<AudioPlayer> self(this);
  exitListener_ = Common::LoadSceneManager::BeforeExitScene.AddListener([self] {
    if (AudioPlayer* p = self.get()) p->OnExitScene();
  });
}

void AudioPlayer::OnDestroy() {
  if (duplicate_) return;
  Common::LoadSceneManager::BeforeExitScene.RemoveListener(exitListener_);
  // The channel lists live in the settings asset, which outlives this player.
  if (setting)
    for (auto& type : setting->listAudioTypes) type.listCurrentAud.clear();
  listAvailableAud.clear();
  if (ins.get() == this) ins = {};
}

// Voices stopped here do not run their completion callbacks, so a playlist in such a channel ends
// instead of moving on to its next clip.
void AudioPlayer::OnExitScene() {
  if (!setting) return;
  for (auto& type : setting->listAudioTypes)
    if (type.isDestroyOnLoad) StopAllCurrentAudio(type);
}

AudioSetting::AudioType* AudioPlayer::FindChannel(const std::string& name) const {
  AudioSetting::AudioType* type = setting ? setting->GetAudioType(name) : nullptr;
  if (!type) engine::LogError("AUDIO PLAYER => CANNOT FIND TYPE: {}", name);
  return type;
}

// A voice listed twice could be handed to two plays at once, hence the search before adding.
void AudioPlayer::ReturnToFree(Audio& voice) {
  if (std::find(listAvailableAud.begin(), listAvailableAud.end(), &voice) == listAvailableAud.end())
    listAvailableAud.push_back(&voice);
}

void AudioPlayer::PlayAudioClip(const std::string& clip, const AudCommonConf& conf, std::function<void()> OnComplete) {
  AudioSetting::AudioType* channel = FindChannel(conf.ChannelType);
  if (!channel) return;
  // Comes before the IgnoreIfPlaying test: with both set, the channel is already empty when it is
  // searched, so the same clip starts again.
  if (conf.StopAll) StopAllCurrentAudio(*channel);
  if (conf.IgnoreIfPlaying && CheckSoundPlay(*channel, clip)) return;
  if (!conf.CanStackPlay)
    for (Audio* stopped : StopAudio(*channel, clip)) ReturnToFree(*stopped);
  const engine::AudioClip* resolved =
      clip.empty() ? nullptr : engine().RequireService<engine::AudioService>().Clip(clip);
  // No voice has been taken yet, so giving up here leaves none stranded in the channel.
  if (!resolved) return;

  Audio* voice = GetAvailableAudio(*channel);
  engine::AudioSource* source = voice->source.get();
  source->SetClip(resolved);  // stops it first
  source->loop = conf.Loop;
  source->volume = conf.Volume;
  source->pitch = conf.Pitch;
  source->Play();
  // A looping play schedules no end, so neither conf.OnComplete nor OnComplete runs for it.
  if (conf.Loop) return;
  // The callback keeps a pointer to the channel, an element of setting->listAudioTypes, so that
  // vector must not grow or shrink while sounds play.
  voice->corou = StartRoutine(Common::DelayCallMaster::WaitAndDoIE(
      resolved->length, [this, voice, channel, conf, OnComplete = std::move(OnComplete)] {
        EndOfPlay(*voice, *channel, conf, OnComplete);
      }));
}

void AudioPlayer::EndOfPlay(Audio& voice, AudioSetting::AudioType& channel, const AudCommonConf& conf,
                            const std::function<void()>& OnComplete) {
  // The routine calling this has ended: nothing to cancel any more.
  voice.corou = {};
  // A fading voice is returned by its fade, not twice.
  if (voice.isFadingOut) return;
  ReturnToFree(voice);
  StopAudio(channel, voice);
  // The play holds its settings by value; a copy of the list shares its listeners.
  engine::ListenerList<> ended = conf.OnComplete;
  // Runs once the voice is free and out of the channel, so a listener may start the next sound at
  // once, even the same clip under IgnoreIfPlaying.
  ended.Invoke();
  if (OnComplete) OnComplete();
}

void AudioPlayer::StopAudioClip(const std::string& name, const std::string& channelName) {
  AudioSetting::AudioType* channel = FindChannel(channelName);
  if (!channel) return;
  for (Audio* stopped : StopAudio(*channel, name)) ReturnToFree(*stopped);
}

void AudioPlayer::StopEaseAudioClip(const std::string& name, const AudCommonConf& conf, engine::Ease ease,
                                    std::function<void()> onFadeComplete) {
  AudioSetting::AudioType* channel = FindChannel(conf.ChannelType);
  if (!channel) return;
  auto it = std::find_if(channel->listCurrentAud.begin(), channel->listCurrentAud.end(),
                         [&](const Audio* a) { return a->NameClip() == name; });
  if (it == channel->listCurrentAud.end()) return;
  Audio* voice = *it;
  // Makes EndOfPlay leave the voice to the fade. If the clip has 0.5 s left when the 0.75 s fade
  // starts, EndOfPlay comes first and returns early, without the play's completion callbacks, and
  // the fade frees the voice at its end. Until then the voice still counts as playing in the
  // channel.
  voice->isFadingOut = true;
  engine::Ref<engine::AudioSource> source = voice->source;
  voice->fade = Common::TweenHelper::TweenFloatTime(conf.Volume, 0, kFadeSeconds, [source](float v) {
    if (engine::AudioSource* s = source.get()) s->volume = v;
  });
  voice->fade.SetEase(ease).SetTarget(voice, this).OnComplete([this, voice, channel, done = std::move(onFadeComplete)] {
    voice->isFadingOut = false;
    // Dropped before StopAudio, which would otherwise kill the tween that is running this
    // callback.
    voice->fade = {};
    ReturnToFree(*voice);
    StopAudio(*channel, *voice);
    if (done) done();
  });
}

// Leaves the voice in no channel. Unless ReturnToFree is called for it too, voices_ still owns it
// but it is never used again.
void AudioPlayer::StopAudio(AudioSetting::AudioType& channelType, Audio& audio) {
  std::erase(channelType.listCurrentAud, &audio);
  if (engine::AudioSource* s = audio.source.get()) {
    s->Stop();
    s->SetClip(nullptr);
    s->SetOutputAudioMixerGroup(nullptr);
  }
  // Otherwise the old end call would hit the voice's next play: a 10 s clip stopped after 4 s
  // would cut off whatever the voice plays 6 s later.
  if (audio.corou) StopRoutine(audio.corou);
  audio.corou = {};
  // A fade of this voice must not later stop whatever the voice plays next.
  if (audio.fade) audio.fade.Kill();
  audio.fade = {};
  audio.isFadingOut = false;
}

std::vector<Audio*> AudioPlayer::StopAudio(AudioSetting::AudioType& channelType, const std::string& name) {
  // Matches are collected first because StopAudio erases from listCurrentAud, which would
  // invalidate a loop over it.
  std::vector<Audio*> stopped;
  for (Audio* a : channelType.listCurrentAud)
    if (a->NameClip() == name) stopped.push_back(a);
  for (Audio* a : stopped) StopAudio(channelType, *a);
  return stopped;
}

void AudioPlayer::StopAllCurrentAudio(AudioSetting::AudioType& channelType) {
  // A copy, as each StopAudio shrinks the real list.
  const std::vector<Audio*> playing = channelType.listCurrentAud;
  for (Audio* a : playing) {
    StopAudio(channelType, *a);
    ReturnToFree(*a);
  }
}

bool AudioPlayer::CheckSoundPlay(const AudioSetting::AudioType& type, const std::string& clip) const {
  return std::any_of(type.listCurrentAud.begin(), type.listCurrentAud.end(),
                     [&](const Audio* a) { return a->NameClip() == clip; });
}

Audio* AudioPlayer::GetAvailableAudio(AudioSetting::AudioType& channelType) {
  // voices_ owns each voice through a unique_ptr, so the raw pointers in the lists stay valid when
  // it grows.
  if (listAvailableAud.empty()) listAvailableAud.push_back(voices_.emplace_back(std::make_unique<Audio>()).get());
  // Taken from the front while returns go to the back, so the voice that has been free longest is
  // used first.
  Audio* voice = listAvailableAud.front();
  listAvailableAud.erase(listAvailableAud.begin());
  if (!voice->source) {
    auto* source = node().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    voice->source = source;
  }
  // Set on every take, since StopAudio clears the group and the voice may last have served another
  // channel. Mixer "Main" and group "MUSIC" give the path "Main/MUSIC".
  voice->source->SetOutputAudioMixerGroup(engine().RequireService<engine::AudioService>().FindGroup(
      channelType.audioMixer + "/" + channelType.audioMixerGroup));
  voice->isFadingOut = false;
  channelType.listCurrentAud.push_back(voice);
  return voice;
}

void AudioPlayer::ChangeVol(const std::string& typeName, float value) {
  AudioSetting::AudioType* type = setting ? setting->GetAudioType(typeName) : nullptr;
  if (!type) {
    engine::LogError("CANNOT FIND TYPE: {}", typeName);
    return;
  }
  // Zero is handled apart because log10(0) is minus infinity. The value is linear and must not be
  // negative: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
  const float db = value == 0 ? engine::AudioMixer::kSilenceDb : 20.0f * std::log10(value);
  if (engine::AudioMixer* mixer = engine().RequireService<engine::AudioService>().Mixer(type->audioMixer))
    mixer->SetFloat("V_" + typeName, db);
}

}  // namespace Tern_Library::Audio
