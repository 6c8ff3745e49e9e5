#pragma once
// Puts a camera of the rig at its draw order: drawn after the cameras below it.
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class DeepCamera : public engine::Component {
 public:
  static constexpr int kDepth = 11;

  engine::Ref<engine::Camera> cam;
  /// Kept for the rig's data; nothing reads it.
  engine::LayerMask layerMask;

  void Start() override;

  template <class V>
  void VisitFields(V& v) {
    v("cam", cam);
    v("layerMask", layerMask.bits);
  }
};

}  // namespace Game::Scripts::GamePlay
