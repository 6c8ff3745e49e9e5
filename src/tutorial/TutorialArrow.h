#pragma once
// The floating arrow over a place in the world the tutorial points at. It turns about the
// vertical axis to face the camera, and an on-screen marker points at it while it is off-screen.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts {

class TutorialArrow : public engine::Component {
 public:
  engine::Ref<engine::SceneNode> cameraTransform;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace Game::Scripts
