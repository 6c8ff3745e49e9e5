#pragma once
// The sky's day cycle: holds the hour of day, the one time of day every part reads. The day
// clock advances it; the lamps, the sun and moon, the sky and the traffic follow it.
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class SkyTime : public engine::Component {
 public:
  /// Hours, 0 to 24 (8.5 is 08:30).
  float hour = 8;

  template <class V>
  void VisitFields(V& v) {
    v("hour", hour);
  }
};

}  // namespace Game::Scripts::GamePlay
