#pragma once
// The static geometry's vertex arrays on the GPU, uploaded again after a rebuild and patched
// where colours changed. Internal to engine/render.
#include <cstdint>

namespace engine {

class StaticGeometry;

class GpuStaticGeometry {
 public:
  GpuStaticGeometry() = default;
  ~GpuStaticGeometry();
  GpuStaticGeometry(const GpuStaticGeometry&) = delete;
  GpuStaticGeometry& operator=(const GpuStaticGeometry&) = delete;

  /// Brings the GPU copy up to date: everything after a rebuild, else the vertices
  /// [first, first + count) whose colours changed.
  void Sync(const StaticGeometry& geometry, uint32_t first, uint32_t count);
  /// Binds the vertex array; false when there is nothing to draw.
  bool Bind() const;

 private:
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  uint64_t uploaded_ = 0;
  bool empty_ = true;
};

}  // namespace engine
