#pragma once
// A barrier of the map that goes away once the store has grown past level 20.
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class BlockMap : public engine::Component {
 public:
  static constexpr int kOpenAboveLevel = 20;
  void Start() override;
};

}  // namespace Game::Scripts::GamePlay
