#pragma once
// Marks the camera that draws the native banner's canvas; the native banner waits for it.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace Tern_Library::NET::Native_custom {

class NativeCamera final : public engine::Component {
 public:
  /// The registered camera's node's camera, or null.
  static engine::Camera* Cam();
  static bool IsCamReady();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tern_Library::NET::Native_custom
