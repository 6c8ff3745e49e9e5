#pragma once
// Makes the image on its node ignore touches on its nearly transparent pixels (alpha below 0.1),
// so an irregular button is only hit where it is drawn.
#include "engine/scene/Component.h"

namespace Tern_Library::Common {

class AlphaHit : public engine::Component {
 public:
  static constexpr float kThreshold = 0.1f;

  template <class V>
  void VisitFields(V&) {}

  void Awake() override;
};

}  // namespace Tern_Library::Common
