#pragma once
// Vertex and index data of one mesh, ready to upload.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One vertex: position, the face normal used for lighting, the normal averaged over every face
/// meeting at the position (outlines push the hull out along it without splitting at corners),
/// and texture coordinates.
struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec3 smoothNormal{0, 1, 0};
  Vec2 uv{0};
};

/// Triangles of a mesh. Seen from outside, each triangle (a, b, c) has (b - a) x (c - a) along
/// its normal; in the left-handed world that is clockwise on screen.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};

  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
