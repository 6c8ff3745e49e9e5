#pragma once
// An outline around every mesh of this node and its descendants, drawn over the scene (seen
// through whatever stands in front). Lit by enabling the component: highlight code switches it
// and sets its colour; templates list it with "enabled": false so it starts dark.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline : public Component {
 public:
  Colour colour{1, 1, 1, 1};
  /// Thickness in pixels at a screen 720 pixels high (scaled with the screen's height).
  float width = 3;

  template <class V>
  void VisitFields(V& v) {
    v("colour", colour);
    v("width", width);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int registryIndex_ = -1;
};

}  // namespace engine
