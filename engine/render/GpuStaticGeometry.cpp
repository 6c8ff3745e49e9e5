/*
 * Mirrors a StaticGeometry in one vertex array with two buffers. Sync creates the objects on its
 * first call, then compares version numbers to choose between a full upload and a patch of some
 * vertices; Bind makes the result current for drawing. Sync must therefore come before a useful
 * Bind.
 */
#include "engine/render/GpuStaticGeometry.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/graphics/StaticGeometry.h"

namespace engine {

GpuStaticGeometry::~GpuStaticGeometry() {
  // The three objects are created together, so a zero vao_ means there is nothing to delete.
  if (!vao_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void GpuStaticGeometry::Sync(const StaticGeometry& geometry, uint32_t first, uint32_t count) {
  const auto& vertices = geometry.vertices();
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto attribute = [](GLuint location, int size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(StaticVertex),
                            reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(StaticVertex, position));
    attribute(1, 3, offsetof(StaticVertex, normal));
    // Location 2 is left disabled, as no smooth normal is supplied; 4 to 6 advance per vertex
    // here, not per instance as in GpuMeshCache.
    attribute(3, 2, offsetof(StaticVertex, uv));
    attribute(4, 4, offsetof(StaticVertex, colour));
    attribute(5, 4, offsetof(StaticVertex, emission));
    attribute(6, 1, offsetof(StaticVertex, openness));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (uploaded_ != geometry.version()) {
    const auto& indices = geometry.indices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StaticVertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    // The index buffer binding belongs to the vertex array, so this must be bound for the next
    // upload to reach indexBuffer_.
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    uploaded_ = geometry.version();
    empty_ = indices.empty();
  } else if (count > 0 && first + count <= vertices.size()) {
    // With first = 10 and count = 5 this rewrites vertices 10 to 14 and leaves the indices alone.
    // A range past the end is skipped.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(StaticVertex)),
                    static_cast<GLsizeiptr>(count * sizeof(StaticVertex)), &vertices[first]);
  }
}

bool GpuStaticGeometry::Bind() const {
  if (empty_) return false;
  glBindVertexArray(vao_);
  return true;
}

}  // namespace engine
