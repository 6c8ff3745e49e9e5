#pragma once
// Where shadow maps look from: the sun's orthographic box around the part of the world the camera
// sees, and a lamp's perspective view. Matrices map the world to clip space (-1..1, as OpenGL);
// ToTexture turns that into the 0..1 coordinates a shadow lookup takes.
#include "engine/core/Math.h"

namespace engine {

struct LightData;

struct ShadowProjection {
  /// An orthographic view along `direction` covering the sphere (`centre`, `radius`), `depth`
  /// world units deep around it. The box moves in whole texels of a `mapSize` map, so shadow
  /// edges hold still while the camera moves.
  static Mat4 Sun(const Vec3& direction, const Vec3& centre, float radius, int mapSize, float depth);
  /// A lamp's view: a spot light along its cone, a point light straight down over
  /// `pointFovDegrees`; as deep as its range.
  static Mat4 Lamp(const LightData& lamp, float pointFovDegrees);
  /// Clip space to texture space (x, y and depth from -1..1 to 0..1).
  static Mat4 ToTexture();
};

}  // namespace engine
