/*
 * Steers a marker drawn by the node's first child. After the frame's movement, LateUpdate projects
 * the target to the screen, decides whether it is in view, and otherwise slides the child to the
 * border and turns it. On destruction the component removes itself from the registry.
 */
#include "src/indicators/DirectionIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/indicators/DirectionIndicatorRegistry.h"

namespace Game::Scripts::Indicators {

void DirectionIndicator::LateUpdate() {
  engine::SceneNode* arrow = node().childCount() > 0 ? node().child(0) : nullptr;
  auto* rect = arrow ? arrow->GetComponent<engine::RectTransform>() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  const engine::SceneNode* aim = target.get();
  const float width = static_cast<float>(engine().device().screenWidth);
  const float height = static_cast<float>(engine().device().screenHeight);
  // Cleared first, so a missing child, camera or target falls through to hiding the arrow below.
  pointing = false;
  if (rect && camera && aim && aim->activeInHierarchy() && width > 0 && height > 0) {
    const engine::Vec3 s = camera->WorldToScreenPoint(aim->position());
    const bool inView = s.z > 0 && s.x >= 0 && s.x <= width && s.y >= 0 && s.y <= height;
    pointing = !inView;
    if (pointing) {
      const float scale = std::max(rect->scaleFactor(), 1e-3f);
      const engine::Vec2 centre(width / 2, height / 2);
      engine::Vec2 d(s.x - centre.x, s.y - centre.y);
      // Behind the camera the projection mirrors; the marker points the other way.
      if (s.z <= 0) d = -d;
      // A target projected onto the centre has no direction to scale, so straight down the screen
      // stands in.
      if (glm::length(d) < 1e-3f) d = engine::Vec2(0, 1);
      const float inset = margin * scale;
      const float fx = std::abs(d.x) > 1e-6f ? (centre.x - inset) / std::abs(d.x) : 1e9f;
      const float fy = std::abs(d.y) > 1e-6f ? (centre.y - inset) / std::abs(d.y) : 1e9f;
      // The smaller factor meets the nearer border. At 1920x1080, scale 1 and margin 70, d =
      // (1780, 0) gives fx = 890 / 1780 = 0.5 and an edge of (1850, 540). An inset wider than half
      // the screen leaves the marker at the centre.
      const engine::Vec2 edge = centre + d * std::max(0.0f, std::min(fx, fy));
      rect->anchorMin = rect->anchorMax = engine::Vec2(0);
      rect->anchoredPosition = engine::ScreenToCanvas(edge, scale, height);
      // The sprite points right; canvas y grows upwards while screen y grows downwards.
      arrow->SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(-d.y, d.x))});
    }
  }
  if (arrow && arrow->activeSelf() != pointing) arrow->SetActive(pointing);
}

void DirectionIndicator::OnDestroy() {
  if (auto* registry = DirectionIndicatorRegistry::Instance()) registry->Forget(this);
}

}  // namespace Game::Scripts::Indicators
