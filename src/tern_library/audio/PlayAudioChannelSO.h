#pragma once
// A sound of one clip, with the configurations it can be played under (Confs[0] by default).
#include <string>
#include <vector>

#include "src/tern_library/audio/AudCommonConf.h"

namespace Tern_Library::Audio {

class PlayAudioChannelSO {
 public:
  /// A clip catalogue name.
  std::string Clip;
  std::vector<AudCommonConf> Confs;

  void Play() { Play(0); }
  /// Plays under Confs[conf]; an index past the end is logged and nothing plays.
  void Play(int conf);
  /// Stops the clip in Confs[0]'s channel.
  void Stop();
  void Stop(const std::string& channel);

  template <class V>
  void VisitFields(V& v) {
    v("Clip", Clip);
    v("Confs", Confs);
  }
};

}  // namespace Tern_Library::Audio
