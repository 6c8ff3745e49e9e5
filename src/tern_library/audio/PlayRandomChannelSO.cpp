/*
 * Picks a random clip and hands its name to AudioPlayer under one of the sound's configurations.
 * currentIndex links the two halves: Play overwrites it and stopping reads it back through
 * CurrentClip, so a stop names only the clip picked last.
 */
#include "src/tern_library/audio/PlayRandomChannelSO.h"

#include "engine/core/Log.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/RandomMaster.h"

namespace Tern_Library::Audio {

// Clip is public and may shrink after a pick; a stale index then yields an empty name.
std::string PlayRandomChannelSO::CurrentClip() const {
  if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= Clip.size()) return {};
  return Clip[static_cast<size_t>(currentIndex)];
}

void PlayRandomChannelSO::Play(int conf) {
  if (conf < 0 || static_cast<size_t>(conf) >= Confs.size()) {
    engine::LogError("Out of index Conf: {}", CurrentClip());
    return;
  }
  if (Clip.empty()) return;
  currentIndex = Common::RandomMaster::Rng().Range(0, static_cast<int>(Clip.size()));
  if (AudioPlayer* player = AudioPlayer::Ins()) player->PlayAudioClip(CurrentClip(), Confs[static_cast<size_t>(conf)]);
}

void PlayRandomChannelSO::Stop() {
  if (!Confs.empty()) Stop(Confs.front().ChannelType);
}

void PlayRandomChannelSO::Stop(const std::string& channel) {
  if (AudioPlayer* player = AudioPlayer::Ins()) player->StopAudioClip(CurrentClip(), channel);
}

}  // namespace Tern_Library::Audio
