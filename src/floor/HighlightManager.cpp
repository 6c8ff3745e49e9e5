/*
 * Holds one listener list per channel as a function-local static, built on first use, so
 * components may join in whichever order they are enabled.
 */
#include "src/floor/HighlightManager.h"

namespace Game::Scripts::MainUI {

engine::ListenerList<GamePlay::DisplayPriceControl*>& HighlightManager::PriceTagHighlightListener() {
  static engine::ListenerList<GamePlay::DisplayPriceControl*> channel;
  return channel;
}

engine::ListenerList<GamePlay::DisplayPack*>& HighlightManager::DisplayCubeListener() {
  static engine::ListenerList<GamePlay::DisplayPack*> channel;
  return channel;
}

}  // namespace Game::Scripts::MainUI
