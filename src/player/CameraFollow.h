#pragma once
// A smoothing follower for a camera rig: after every frame it eases its position and rotation
// toward the followed transform.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::SceneNode> playerCameraTransform;
  /// Share of the way covered per second (times the frame time, at most all of it).
  float smoothSpeed = 0.125f;
  float smoothRotate = 0.125f;
  bool isCamera = false;
  bool upPos = false;

  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("playerCameraTransform", playerCameraTransform);
    v("smoothSpeed", smoothSpeed);
    v("smoothRotate", smoothRotate);
    v("isCamera", isCamera);
    v("upPos", upPos);
  }
};

}  // namespace Game::Scripts::GamePlay
