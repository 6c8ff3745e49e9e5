/*
 * Chains plays: Play builds an order of indices into Clip, and PlayCurrent plays one entry with a
 * callback that advances and calls PlayCurrent again. Stopping the entry cancels that callback and
 * so ends the chain. Conf must not loop, or the callback never comes.
 */
#include "src/tern_library/audio/PlayListAudioChannelSO.h"

#include <numeric>

#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/RandomNoRepeat.h"

namespace Tern_Library::Audio {

std::string PlayListAudioChannelSO::CurrentClip() const {
  if (current < 0 || static_cast<size_t>(current) >= listOrder.size()) return {};
  const int index = listOrder[static_cast<size_t>(current)];
  if (index < 0 || static_cast<size_t>(index) >= Clip.size()) return {};
  return Clip[static_cast<size_t>(index)];
}

void PlayListAudioChannelSO::Play() {
  if (Clip.empty()) return;
  current = 0;
  listOrder.resize(Clip.size());
  std::iota(listOrder.begin(), listOrder.end(), 0);
  if (Shuffle) {
    Common::RandomNoRepeat<int> pick(listOrder);
    for (int& entry : listOrder) entry = pick.Random();
  }
  PlayCurrent();
}

void PlayListAudioChannelSO::PlayCurrent() {
  AudioPlayer* player = AudioPlayer::Ins();
  if (!player || listOrder.empty()) return;
  // The callback holds this, so the playlist must outlive the play.
  player->PlayAudioClip(CurrentClip(), Conf, [this] {
    // Wraps after the last entry: with 3 clips, (2 + 1) % 3 is 0. The same order repeats, shuffled
    // or not, until Play builds a new one.
    current = (current + 1) % static_cast<int>(listOrder.size());
    PlayCurrent();
  });
}

void PlayListAudioChannelSO::Stop() {
  // Plays go to Conf.ChannelType, so TypeChannel has to name the same channel for the entry to be
  // found.
  if (AudioPlayer* player = AudioPlayer::Ins()) player->StopAudioClip(CurrentClip(), TypeChannel);
}

void PlayListAudioChannelSO::StopEase(engine::Ease ease, std::function<void()> onFadeComplete) {
  if (AudioPlayer* player = AudioPlayer::Ins())
    player->StopEaseAudioClip(CurrentClip(), Conf, ease, std::move(onFadeComplete));
}

}  // namespace Tern_Library::Audio
