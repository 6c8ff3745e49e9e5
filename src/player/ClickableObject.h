#pragma once
// A debugging aid: logs the name of whatever a tap on the world hits within 10 metres.
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class ClickableObject : public engine::Component {
 public:
  static constexpr float kReach = 10;

  void Update() override;
};

}  // namespace Game::Scripts::GamePlay
