#pragma once
// How one sound plays: its channel, looping, what it does to other sounds of the channel, and
// its volume and pitch.
#include <string>

#include "engine/core/ListenerList.h"

namespace Tern_Library::Audio {

struct AudCommonConf {
  /// The channel's name in the audio settings ("MUSIC", "SOUND").
  std::string ChannelType;
  bool Loop = false;
  /// Stop everything in the channel first.
  bool StopAll = false;
  /// Do nothing while the same clip plays in the channel.
  bool IgnoreIfPlaying = false;
  /// Let several copies of the same clip play at once; otherwise a new play restarts it.
  bool CanStackPlay = false;
  float Volume = 1;
  float Pitch = 1;
  /// Runs when a play that does not loop ends (not after a stop or a fade-out).
  engine::ListenerList<> OnComplete;

  template <class V>
  void VisitFields(V& v) {
    v("ChannelType", ChannelType);
    v("Loop", Loop);
    v("StopAll", StopAll);
    v("IgnoreIfPlaying", IgnoreIfPlaying);
    v("CanStackPlay", CanStackPlay);
    v("Volume", Volume);
    v("Pitch", Pitch);
  }
};

}  // namespace Tern_Library::Audio
