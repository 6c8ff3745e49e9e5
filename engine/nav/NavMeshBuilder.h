#pragma once
// Bakes static geometry into compressed tile-cache layers (used by NavMesh only). Closed solids
// are filled, the whole field is split into connected areas, and areas off the walkable world
// are taken out (tops of furniture) or marked as islands, before the per-tile layers are made.
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/scene/StaticGeometry.h"

struct dtTileCacheCompressor;

namespace engine {

/// Area ids of layer cells and mesh polygons.
inline constexpr unsigned char kNavAreaWalkable = 63;
inline constexpr unsigned char kNavAreaIsland = 1;
/// Polygon flags: the world agents use, and islands only the reachability check sees.
inline constexpr unsigned short kNavFlagWalk = 1;
inline constexpr unsigned short kNavFlagIsland = 2;

/// Bake settings in voxel units.
struct NavVoxelParams {
  float cs = 0.1f, ch = 0.1f;
  int walkableHeight = 18, walkableClimb = 4, walkableRadius = 3;
  int tileSize = 48, borderSize = 6;
  float slope = 45;
  float maxError = 1.3f;
  int maxEdgeLength = 120;
  static NavVoxelParams From(const NavMeshBuildSettings& settings);
  float tileWorldSize() const { return static_cast<float>(tileSize) * cs; }
};

/// One compressed tile-cache layer.
struct NavTileLayer {
  int tx = 0, tz = 0;
  std::vector<unsigned char> data;
};

/// What a bake produced.
struct NavBake {
  bool ok = false;    // false: the bake failed (logged); nothing in it is usable
  bool empty = true;  // no geometry at all
  Vec3 origin{0, 0, 0};
  int tilesX = 0, tilesZ = 0;
  std::vector<NavTileLayer> layers;
  int markedIslands = 0;
  float markedIslandArea = 0;
  int removedTops = 0;
  float removedTopArea = 0;
  int unresolvedSeeds = 0;
};

class NavMeshBuilder {
 public:
  /// Bakes `geometry` (world space) with `settings` (already sanitized).
  static NavBake Bake(const GeometryBuffer& geometry, const NavMeshBuildSettings& settings);
};

/// The pass-through compressor the layers are stored with.
dtTileCacheCompressor& NavLayerCompressor();

}  // namespace engine
