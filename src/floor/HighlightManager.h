#pragma once
// The two broadcast channels of targeting: the price label the player looks at, and the display
// slot the player aims at. Listeners join while enabled; broadcasting null switches all off.
#include "engine/core/ListenerList.h"

namespace Game::Scripts::GamePlay {
class DisplayPack;
class DisplayPriceControl;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {

class HighlightManager {
 public:
  static engine::ListenerList<GamePlay::DisplayPriceControl*>& PriceTagHighlightListener();
  static engine::ListenerList<GamePlay::DisplayPack*>& DisplayCubeListener();
};

}  // namespace Game::Scripts::MainUI
