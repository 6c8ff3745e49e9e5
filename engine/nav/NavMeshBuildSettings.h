#pragma once
// How the navigation mesh is baked and how many agents and obstacles it serves. Read from
// assets/settings/navigation.json; members missing there keep these defaults.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Bake settings of the navigation mesh (one agent type: the walking character).
struct NavMeshBuildSettings {
  float agentRadius = 0.3f;   // clearance kept from walls and obstacles
  float agentHeight = 1.8f;   // free height an agent needs
  float agentClimb = 0.4f;    // highest step walked up
  float agentMaxSlope = 45;   // steepest walkable slope, degrees
  float cellSize = 0.1f;      // horizontal voxel size
  float cellHeight = 0.1f;    // vertical voxel size
  int tileSize = 48;          // tile edge in cells; obstacles are carved a tile at a time
  float edgeMaxError = 1.3f;  // contour simplification, in cells
  float edgeMaxLength = 12;   // longest mesh border edge, world units
  int maxObstacles = 1024;    // tile-cache obstacles at once
  int maxAgents = 64;         // first crowd capacity; the crowd grows when it is full
  /// Points on the walkable world (an entrance): islands not reachable from one of them are
  /// taken off the mesh. Without seeds the largest connected area is the world.
  std::vector<Vec3> seeds;

  template <class V>
  void VisitFields(V& v) {
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentClimb", agentClimb);
    v("agentMaxSlope", agentMaxSlope);
    v("cellSize", cellSize);
    v("cellHeight", cellHeight);
    v("tileSize", tileSize);
    v("edgeMaxError", edgeMaxError);
    v("edgeMaxLength", edgeMaxLength);
    v("maxObstacles", maxObstacles);
    v("maxAgents", maxAgents);
    v("seeds", seeds);
  }

  /// A copy with every value brought into the range the baker accepts; each correction is
  /// described in `problems` when given.
  NavMeshBuildSettings Sanitized(std::vector<std::string>* problems = nullptr) const;
};

}  // namespace engine
