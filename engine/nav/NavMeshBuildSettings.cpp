/*
 * Brings bake settings into the ranges the baker accepts, one value after another, and describes
 * each correction when the caller passes a list.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class T>
void Clamp(T& value, T lo, T hi, const char* name, std::vector<std::string>* problems) {
  const bool bad = !(value >= lo && value <= hi);  // also catches NaN
  if (!bad) return;
  // NaN has no place in an ordering, so std::clamp cannot bring it into range; lo is used.
  const T fixed = std::isnan(static_cast<double>(value)) ? lo : std::clamp(value, lo, hi);
  if (problems) problems->push_back(fmt::format("{} {} is outside {}..{}; using {}", name, value, lo, hi, fixed));
  value = fixed;
}

}  // namespace

// The order matters: agentHeight's lower limit uses the corrected cellHeight, and agentClimb's
// upper limit the corrected agentHeight. With a cellHeight of 1.0, an agentHeight of 1.8 becomes
// 3.0.
NavMeshBuildSettings NavMeshBuildSettings::Sanitized(std::vector<std::string>* problems) const {
  NavMeshBuildSettings s = *this;
  Clamp(s.cellSize, 0.02f, 1.0f, "cellSize", problems);
  Clamp(s.cellHeight, 0.01f, 1.0f, "cellHeight", problems);
  Clamp(s.agentRadius, 0.0f, 5.0f, "agentRadius", problems);
  // Recast needs at least three voxels of head room.
  Clamp(s.agentHeight, 3 * s.cellHeight, 10.0f, "agentHeight", problems);
  Clamp(s.agentClimb, 0.0f, s.agentHeight, "agentClimb", problems);
  Clamp(s.agentMaxSlope, 0.0f, 89.0f, "agentMaxSlope", problems);
  // Tile-cache layers store their size in a byte.
  Clamp(s.tileSize, 16, 255, "tileSize", problems);
  Clamp(s.edgeMaxError, 0.1f, 5.0f, "edgeMaxError", problems);
  Clamp(s.edgeMaxLength, 0.0f, 100.0f, "edgeMaxLength", problems);
  // Obstacle ids carry 16 bits.
  Clamp(s.maxObstacles, 1, 65535, "maxObstacles", problems);
  Clamp(s.maxAgents, 1, 4096, "maxAgents", problems);
  return s;
}

}  // namespace engine
