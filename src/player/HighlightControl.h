#pragma once
// The outline switch of a targetable object.
//
// Unfinished: the outline itself is drawn by the renderer work; this keeps the state and colour
// it will draw.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class HighlightControl : public engine::Component {
 public:
  bool isShow = false;
  engine::Colour colour{1, 1, 1, 1};

  /// Switches the outline when `state` differs from the current one.
  void SetHighLight(bool state);
  /// The same, setting the colour first when it switches.
  void SetHighLight(bool state, const engine::Colour& color);
  void SetColor(const engine::Colour& color) { colour = color; }
};

}  // namespace Game::Scripts::GamePlay
