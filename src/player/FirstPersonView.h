#pragma once
// The player's view settings on the first-person camera (the node it sits on): the field of view,
// and the head bob, a small rise and fall of the view with the steps while the player walks,
// eased back to rest when they stop. The bob moves only the camera, not the view origin that
// targeting casts from, so what the reticle points at never wobbles.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class FirstPersonView : public engine::Component {
 public:
  /// Metres of rise and fall at walking speed.
  float bobHeight = 0.03f;
  /// Metres walked per full rise and fall.
  float stride = 1.1f;

  template <class V>
  void VisitFields(V& v) {
    v("bobHeight", bobHeight);
    v("stride", stride);
  }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// The view's current offset from rest, in metres up.
  float bobOffset() const { return offset_; }

 private:
  void ApplySettings();

  engine::Vec3 rest_{0, 0, 0};
  engine::Vec3 lastOrigin_{0, 0, 0};
  bool started_ = false;
  float phase_ = 0;
  float offset_ = 0;
  int listener_ = 0;
};

}  // namespace Game::Scripts::GamePlay
