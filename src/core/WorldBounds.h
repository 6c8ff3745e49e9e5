#pragma once
// The space a saved thing can stand in: the store, its street and far beyond. A saved position
// outside it, or not a number, is no real one and would break the physics of the whole world.
#include <cmath>

#include "engine/core/Math.h"

namespace Game::Scripts {

/// Metres from the origin along x and z.
inline constexpr float kWorldHalfExtent = 500;
inline constexpr float kWorldLowest = -50;
inline constexpr float kWorldHighest = 100;

inline bool InsideWorld(const engine::Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::abs(p.x) <= kWorldHalfExtent &&
         std::abs(p.z) <= kWorldHalfExtent && p.y >= kWorldLowest && p.y <= kWorldHighest;
}

}  // namespace Game::Scripts
