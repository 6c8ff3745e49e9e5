#pragma once
// Vector, rotation and colour types shared by every module. The world is Y-up with +Z forward
// and +X right, and Euler angles are degrees applied Z, then X, then Y.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour with float channels in 0..1.
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Colour() = default;
  constexpr Colour(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Colour&) const = default;
  static constexpr Colour White() { return {1, 1, 1, 1}; }
  static constexpr Colour Black() { return {0, 0, 0, 1}; }
  static constexpr Colour Red() { return {1, 0, 0, 1}; }
  static constexpr Colour Green() { return {0, 1, 0, 1}; }
  static constexpr Colour Clear() { return {0, 0, 0, 0}; }
};

/// A half-line from `origin` along `direction` (normalised when built with MakeRay).
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 At(float distance) const { return origin + direction * distance; }
};

/// Linear blend of two colours, channel by channel.
Colour Lerp(const Colour& a, const Colour& b, float t);

/// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (inverse of QuatFromEuler).
Vec3 EulerFromQuat(const Quat& q);
/// Rotation that looks along `forward` with `up` as the up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Wraps an angle in degrees into (-180, 180].
float WrapAngle(float degrees);

/// No component is NaN or infinite.
inline bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline constexpr float kEpsilon = 1e-6f;

}  // namespace engine
