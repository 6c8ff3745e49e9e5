/*
 * Builds the matrices for drawing and reading shadow maps, each a projection times a view made by
 * ViewFrom.
 */
#include "engine/graphics/ShadowProjection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/LightSet.h"

namespace engine {

namespace {
Mat4 ViewFrom(const Vec3& eye, const Vec3& forward) {
  // Looking almost straight up or down, as point lamps do, the y axis would be nearly parallel to
  // `forward` and give no usable up direction.
  const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return glm::inverse(glm::translate(Mat4(1), eye) * glm::mat4_cast(LookRotation(forward, up)));
}
}  // namespace

Mat4 ShadowProjection::Sun(const Vec3& direction, const Vec3& centre, float radius, int mapSize, float depth) {
  const Vec3 forward = glm::normalize(direction);
  const float r = std::max(radius, 0.1f);
  Mat4 view = ViewFrom(Vec3(0), forward);
  // Snap the centre to the texel grid in the light's view, then look from there.
  const float texel = 2 * r / static_cast<float>(std::max(mapSize, 1));
  Vec3 c(view * Vec4(centre, 1));
  // With a radius of 16 and a 1024 map a texel is 0.03125 units, so an x of 1.05 becomes 1.03125.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Vec3 snapped(glm::inverse(view) * Vec4(c, 1));
  // Never less than the radius, so the sphere fits between the near and far planes.
  const float halfDepth = std::max(depth, 2 * r) * 0.5f;
  view = ViewFrom(snapped - forward * halfDepth, forward);
  return glm::orthoLH_NO(-r, r, -r, r, 0.0f, 2 * halfDepth) * view;
}

Mat4 ShadowProjection::Lamp(const LightData& lamp, float pointFovDegrees) {
  const bool spot = lamp.type == LightType::Spot;
  const Vec3 forward = spot ? glm::normalize(lamp.direction) : Vec3(0, -1, 0);
  // `cosOuter` belongs to the half angle, hence the doubling; the clamp below keeps the angle
  // short of a half turn, where a perspective breaks down.
  const float fov = spot ? 2 * std::acos(std::clamp(lamp.cosOuter, -1.0f, 1.0f)) : glm::radians(pointFovDegrees);
  const float range = std::max(lamp.range, 0.2f);
  return glm::perspectiveLH_NO(std::clamp(fov, 0.1f, 3.0f), 1.0f, 0.05f, range) * ViewFrom(lamp.position, forward);
}

Mat4 ShadowProjection::ToTexture() {
  return glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f));
}

}  // namespace engine
