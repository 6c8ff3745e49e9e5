#pragma once
// A waiting spot for cashier candidates, with the terms a candidate standing there is offered.
#include "engine/scene/Object.h"
#include "engine/scene/RefCodec.h"

namespace Game::Scripts::GamePlay {

struct EndPosCashier {
  /// Hiring price; 0 hires after a rewarded video.
  float price = 0;
  /// Day-clock hours of work.
  float time = 0;
  engine::Ref<engine::SceneNode> pos;
  /// A candidate holds the spot.
  bool active = false;

  template <class V>
  void VisitFields(V& v) {
    v("price", price);
    v("time", time);
    v("pos", pos);
  }
};

}  // namespace Game::Scripts::GamePlay
