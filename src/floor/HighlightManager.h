#pragma once
// The two broadcast channels of targeting: the price label the player looks at, and the display
// slot the player aims at. Listeners join while enabled; broadcasting null switches all off.
#include "src/core/CallbackList.h"

namespace Game::Scripts::GamePlay {
class DisplayPack;
class DisplayPriceControl;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {

class HighlightManager {
 public:
  static CallbackList<GamePlay::DisplayPriceControl*>& PriceTagHighlightListener();
  static CallbackList<GamePlay::DisplayPack*>& DisplayCubeListener();
};

}  // namespace Game::Scripts::MainUI
