#pragma once
// A sound that plays one clip picked at random from a list, with the configurations it can be
// played under (Confs[0] by default).
#include <string>
#include <vector>

#include "src/tern_library/audio/AudCommonConf.h"

namespace Tern_Library::Audio {

class PlayRandomChannelSO {
 public:
  /// Clip catalogue names.
  std::vector<std::string> Clip;
  std::vector<AudCommonConf> Confs;
  /// The clip picked last.
  int currentIndex = 0;

  void Play() { Play(0); }
  /// Picks a clip and plays it under Confs[conf]; an index past the end is logged and nothing
  /// plays.
  void Play(int conf);
  /// Stops the clip picked last, in Confs[0]'s channel.
  void Stop();
  void Stop(const std::string& channel);

  template <class V>
  void VisitFields(V& v) {
    v("Clip", Clip);
    v("Confs", Confs);
  }

 private:
  std::string CurrentClip() const;
};

}  // namespace Tern_Library::Audio
