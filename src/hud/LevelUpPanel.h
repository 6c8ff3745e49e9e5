#pragma once
// The level-up panel. Only the entry point the economy calls exists yet; the panel itself (the
// unlock list, the reward, the doubled reward) comes with the level-up work.
#include "engine/scene/Component.h"

namespace Game::Scripts::MainUI {

class LevelUpPanel : public engine::Component {
 public:
  /// The panel of the running scene, or null.
  static LevelUpPanel* instance();

  /// Called by the economy on a level-up.
  void Show();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Game::Scripts::MainUI
