#pragma once
// Vertex arrays of the library's meshes, built on first use. Internal to engine/render.
#include <unordered_map>

#include "engine/graphics/PrimitiveDesc.h"

namespace engine {

struct GpuMesh {
  unsigned vao = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
};

class GpuMeshCache {
 public:
  ~GpuMeshCache();
  /// The mesh of a normalised description, uploaded on first use.
  const GpuMesh& Get(const PrimitiveDesc& mesh);
  size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<PrimitiveDesc, GpuMesh, PrimitiveDescHash> meshes_;
};

}  // namespace engine
