#pragma once
// An on-screen marker that points at its target while the target is off-screen: it sits on the
// screen's edge in the target's direction, turned towards it, and hides while the target is in
// view, inactive or gone.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::Indicators {

class DirectionIndicator : public engine::Component {
 public:
  /// Distance of the marker from the screen's edge, in canvas units.
  float margin = 70;

  engine::Ref<engine::SceneNode> target;
  /// The registry's kind name ("HideWaypoint", "HideWaypoint2").
  std::string kind;
  /// Whether it showed last frame (tests, autoplay).
  bool pointing = false;

  void LateUpdate() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("margin", margin);
  }
};

}  // namespace Game::Scripts::Indicators
