/*
 * Keeps an outline's on/off state and colour; repeating the current state changes nothing, not
 * even the colour.
 */
#include "src/player/HighlightControl.h"

namespace Game::Scripts::GamePlay {

void HighlightControl::SetHighLight(bool state) {
  if (state != isShow) isShow = state;
}

void HighlightControl::SetHighLight(bool state, const engine::Colour& color) {
  if (state == isShow) return;
  colour = color;
  isShow = state;
}

}  // namespace Game::Scripts::GamePlay
