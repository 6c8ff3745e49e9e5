/*
 * Hands its clip name and a chosen configuration to the audio player. Stopping goes by clip name
 * and channel, so it also ends plays of that clip started elsewhere.
 */
#include "src/tern_library/audio/PlayAudioChannelSO.h"

#include "engine/core/Log.h"
#include "src/tern_library/audio/AudioPlayer.h"

namespace Tern_Library::Audio {

void PlayAudioChannelSO::Play(int conf) {
  if (conf < 0 || static_cast<size_t>(conf) >= Confs.size()) {
    engine::LogError("Out of index Conf: {}", Clip);
    return;
  }
  if (AudioPlayer* player = AudioPlayer::Ins()) player->PlayAudioClip(Clip, Confs[static_cast<size_t>(conf)]);
}

void PlayAudioChannelSO::Stop() {
  // Without a configuration there is no channel to search, so nothing is stopped.
  if (!Confs.empty()) Stop(Confs.front().ChannelType);
}

void PlayAudioChannelSO::Stop(const std::string& channel) {
  if (AudioPlayer* player = AudioPlayer::Ins()) player->StopAudioClip(Clip, channel);
}

}  // namespace Tern_Library::Audio
