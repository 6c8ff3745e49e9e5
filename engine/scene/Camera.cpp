#include "engine/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::Main() {
  Engine* eng = Engine::Current();
  if (!eng) return nullptr;
  Camera* best = nullptr;
  for (Scene* s : {&eng->scenes().active(), &eng->scenes().persistent()})
    for (Camera* c : s->FindComponents<Camera>())
      if (c->isActiveAndEnabled() && c->node().CompareTag("MainCamera") && (!best || c->depth < best->depth)) best = c;
  return best;
}

float Camera::aspect() const {
  const Device& d = engine().device();
  return d.screenHeight > 0 ? static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) : 1.0f;
}

Mat4 Camera::ViewMatrix() const { return glm::inverse(node().localToWorld() * glm::scale(Mat4(1), 1.0f / node().lossyScale())); }

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  const Vec3 camPos = node().position();
  const Quat rot = node().rotation();
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    const Vec3 origin = camPos + rot * Vec3(ndc.x * w, ndc.y * h, 0);
    return {origin, glm::normalize(rot * Vec3(0, 0, 1))};
  }
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
  return {camPos, glm::normalize(rot * local)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Device& d = engine().device();
  const float w = static_cast<float>(std::max(d.screenWidth, 1));
  const float h = static_cast<float>(std::max(d.screenHeight, 1));
  return ViewportPointToRay({screen.x / w, 1.0f - screen.y / h});
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Device& d = engine().device();
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
  const Vec3 local = glm::inverse(node().rotation()) * (world - node().position());
  if (std::abs(clip.w) < 1e-6f) return {0, 0, local.z};
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(d.screenWidth),
          (1.0f - (ndc.y * 0.5f + 0.5f)) * static_cast<float>(d.screenHeight), local.z};
}

}  // namespace engine
