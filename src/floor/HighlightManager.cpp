#include "src/floor/HighlightManager.h"

namespace Game::Scripts::MainUI {

CallbackList<GamePlay::DisplayPriceControl*>& HighlightManager::PriceTagHighlightListener() {
  static CallbackList<GamePlay::DisplayPriceControl*> channel;
  return channel;
}

CallbackList<GamePlay::DisplayPack*>& HighlightManager::DisplayCubeListener() {
  static CallbackList<GamePlay::DisplayPack*> channel;
  return channel;
}

}  // namespace Game::Scripts::MainUI
