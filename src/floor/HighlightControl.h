#pragma once
// The outline switch of a targetable object: lights the object's outline effect (taken from the
// same node when none is wired) and keeps the state and colour for nodes that have no effect.
#include "engine/core/Math.h"
#include "engine/graphics/Outline.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class HighlightControl : public engine::Component {
 public:
  engine::Ref<engine::Outline> hightlightEffect;
  bool isShow = false;
  engine::Colour colour{1, 1, 1, 1};

  /// Switches the outline when `state` differs from the current one.
  void SetHighLight(bool state);
  /// The same, setting the colour first when it switches.
  void SetHighLight(bool state, const engine::Colour& color);
  /// The outline colour only.
  void SetColor(const engine::Colour& color);

  void Start() override;

  template <class V>
  void VisitFields(V& v) {
    v("hightlightEffect", hightlightEffect);
  }

 private:
  void Apply();
};

}  // namespace Game::Scripts::GamePlay
