/*
 * Tracks enabled cameras, picks the main one, and converts between world, viewport and screen
 * coordinates. OnEnable and OnDisable maintain one list shared by all engines, which Enabled and
 * Main filter by the scenes of the engine in question. The projection is left-handed with the
 * camera looking along its +z; viewport y runs up from 0 to 1, while screen y runs down in pixels,
 * so the screen conversions flip it.
 */
#include "engine/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Enabled cameras of every engine, in the order they were enabled: Main() is asked every frame
// and must not walk the scenes for them.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> live;
  return live;
}
}  // namespace

void Camera::OnEnable() {
  LiveCameras().push_back(this);
}
void Camera::OnDisable() {
  std::erase(LiveCameras(), this);
}
Camera::~Camera() {
  // Keeps a dangling pointer out of the shared list if the camera dies while still listed; erasing
  // an absent one does nothing.
  std::erase(LiveCameras(), this);
}

// Replaces the contents of `out` with the cameras of this engine's active and persistent scenes,
// in the order they were enabled.
void Camera::Enabled(Engine& engine, std::vector<Camera*>& out) {
  out.clear();
  const Scene* active = &engine.scenes().active();
  const Scene* persistent = &engine.scenes().persistent();
  for (Camera* c : LiveCameras()) {
    const Scene* s = &c->node().scene();
    if ((s == active || s == persistent) && c->isActiveAndEnabled()) out.push_back(c);
  }
}

Camera* Camera::Main() {
  Engine* eng = Engine::Current();
  if (!eng) return nullptr;
  Camera* best = nullptr;
  int bestRank = 0;
  const Scene* active = &eng->scenes().active();
  const Scene* persistent = &eng->scenes().persistent();
  for (Camera* c : LiveCameras()) {
    const Scene* s = &c->node().scene();
    if ((s != active && s != persistent) || !c->isActiveAndEnabled() || !c->node().CompareTag("MainCamera")) continue;
    // Ties go to the active scene first, then to the camera made first.
    const int rank = s == active ? 0 : 1;
    // The lowest depth wins before any tie rule: depth -1 in the persistent scene beats depth 0 in
    // the active one.
    if (!best || c->depth < best->depth ||
        (c->depth == best->depth && (rank < bestRank || (rank == bestRank && c->instanceId() < best->instanceId())))) {
      best = c;
      bestRank = rank;
    }
  }
  return best;
}

float Camera::aspect() const {
  const Device& d = engine().device();
  return d.screenHeight > 0 ? static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  // Multiplying by the inverse scale on the right cancels the node's own scale, 2 against 0.5, so
  // scaling a camera's node does not resize the view.
  return glm::inverse(node().localToWorld() * glm::scale(Mat4(1), 1.0f / node().lossyScale()));
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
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
    // Orthographic rays are parallel, so the viewport point moves the origin within the camera's
    // plane and the direction stays the same.
    const Vec3 origin = camPos + rot * Vec3(ndc.x * w, ndc.y * h, 0);
    return {origin, glm::normalize(rot * Vec3(0, 0, 1))};
  }
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point on the plane one unit ahead: with a 90 degree field of view tanHalf is 1, so the
  // middle of the top edge is (0, 1, 1).
  const Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
  return {camPos, glm::normalize(rot * local)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Device& d = engine().device();
  // At least 1, so a screen without a size doesn't divide by zero.
  const float w = static_cast<float>(std::max(d.screenWidth, 1));
  const float h = static_cast<float>(std::max(d.screenHeight, 1));
  return ViewportPointToRay({screen.x / w, 1.0f - screen.y / h});
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Device& d = engine().device();
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
  // The returned z is the distance along the view direction in world units, negative behind the
  // camera. It uses only rotation and position, so node scale doesn't affect it.
  const Vec3 local = glm::inverse(node().rotation()) * (world - node().position());
  // In perspective w is the depth, so a point in the camera's own plane has no screen position; x
  // and y are 0 then.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, local.z};
  // Behind a perspective camera w is negative and x and y come out mirrored, so callers need the
  // sign of z to tell. In front, the centre (0, 0) lands on (960, 540) of a 1920 x 1080 screen.
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(d.screenWidth),
          (1.0f - (ndc.y * 0.5f + 0.5f)) * static_cast<float>(d.screenHeight), local.z};
}

}  // namespace engine
