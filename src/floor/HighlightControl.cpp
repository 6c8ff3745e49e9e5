/*
 * Remembers an outline's state and colour and pushes them to the effect on change, and once at
 * Start to cover earlier requests.
 */
#include "src/floor/HighlightControl.h"

#include "engine/graphics/Outline.h"

namespace Game::Scripts::GamePlay {

void HighlightControl::Start() {
  if (!hightlightEffect) hightlightEffect = GetComponent<engine::Outline>();
  Apply();
}

void HighlightControl::Apply() {
  if (engine::Outline* effect = hightlightEffect.get()) {
    effect->colour = colour;
    effect->SetEnabled(isShow);
  }
}

void HighlightControl::SetHighLight(bool state) {
  if (state == isShow) return;
  isShow = state;
  Apply();
}

void HighlightControl::SetHighLight(bool state, const engine::Colour& color) {
  // An unchanged state drops the new colour too; SetColor recolours an outline that is already
  // lit.
  if (state == isShow) return;
  colour = color;
  isShow = state;
  Apply();
}

void HighlightControl::SetColor(const engine::Colour& color) {
  colour = color;
  if (engine::Outline* effect = hightlightEffect.get()) effect->colour = color;
}

}  // namespace Game::Scripts::GamePlay
