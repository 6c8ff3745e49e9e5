#pragma once
// A playlist: its clips play one after the other under one configuration, in order or shuffled,
// starting over after the last, until stopped.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "src/tern_library/audio/AudCommonConf.h"

namespace Tern_Library::Audio {

class PlayListAudioChannelSO {
 public:
  /// Clip catalogue names.
  std::vector<std::string> Clip;
  /// The channel Stop looks in.
  std::string TypeChannel;
  /// A new order of the clips, each once, whenever the playlist starts.
  bool Shuffle = false;
  float Volume = 1;
  float Pitch = 1;
  AudCommonConf Conf;
  /// The order of play: indices into Clip.
  std::vector<int> listOrder;
  /// The entry of listOrder now playing.
  int current = 0;

  /// Starts from the first entry of a new order.
  void Play();
  /// Stops the entry now playing, and with it the playlist.
  void Stop();
  /// Fades out the entry now playing, which ends the playlist.
  void StopEase(engine::Ease ease, std::function<void()> onFadeComplete = {});

  template <class V>
  void VisitFields(V& v) {
    v("Clip", Clip);
    v("TypeChannel", TypeChannel);
    v("Shuffle", Shuffle);
    v("Volume", Volume);
    v("Pitch", Pitch);
    v("Conf", Conf);
  }

 private:
  void PlayCurrent();
  std::string CurrentClip() const;
};

}  // namespace Tern_Library::Audio
