/*
 * Converts rotations to and from Euler angles and moves values towards targets in limited steps.
 * The two Euler functions both rest on the product Ry * Rx * Rz, so a change of order in one must
 * be made in the other. RotateTowards gets its step fraction from AngleBetween.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Colour Lerp(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Adding 360 to -0.00001 rounds to 360 in a float; snapping to 0 keeps the result below a full
  // turn.
  if (w >= 360.0f - 1e-4f) w = 0;
  return w + 0.0f;  // no negative zero in saved angles
}
}  // namespace

Vec3 EulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(q);
  // Row 1, column 2 of R is -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // Without the clamp, rounding could push the sine past 1, where asin gives NaN.
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees of pitch cos(x) nears 0, and the entries read here shrink with it, so yaw and
  // roll can no longer be told apart. The limit is met at about 89.2 degrees.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < kEpsilon) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // Looking straight along the up hint leaves no cross product, so world Z stands in; X is the
  // last resort when forward lies along Z too.
  if (glm::length(r) < kEpsilon) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < kEpsilon) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len < kEpsilon) return target;
  return current + d / len * maxDelta;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle < kEpsilon) return to;
  // A 30 degree step over a 120 degree gap gives a fraction of 0.25.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float WrapAngle(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  // 270 becomes -90, and -180 becomes 180.
  if (w > 180.0f) w -= 360.0f;
  if (w <= -180.0f) w += 360.0f;
  return w;
}

}  // namespace engine
