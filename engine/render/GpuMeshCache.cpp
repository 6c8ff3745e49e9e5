/*
 * Builds a mesh on the CPU the first time its description is asked for, uploads it and keeps the
 * GL objects until the cache dies. Nothing is evicted, and the GL context must be current for Get
 * and for the destructor.
 */
#include "engine/render/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/graphics/MeshLibrary.h"

namespace engine {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [desc, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
}

// The returned reference stays valid while the cache lives: entries are never erased, and an
// unordered_map does not move its elements when it grows.
const GpuMesh& GpuMeshCache::Get(const PrimitiveDesc& desc) {
  auto it = meshes_.find(desc);
  if (it != meshes_.end()) return it->second;
  const MeshData data = MeshLibrary::Build(desc);
  GpuMesh m;
  m.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  // Bound first, because the attribute layout and the index buffer binding below are recorded in
  // the bound vertex array.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint location, int size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 3, offsetof(MeshVertex, smoothNormal));
  attribute(3, 2, offsetof(MeshVertex, uv));
  // Per-instance attributes: enabled here, pointed at each batch's slice when drawn.
  for (GLuint location = 4; location <= 9; ++location) {
    glEnableVertexAttribArray(location);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  glGenBuffers(1, &m.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot replace the one stored in this mesh.
  glBindVertexArray(0);
  return meshes_.emplace(desc, m).first->second;
}

}  // namespace engine
