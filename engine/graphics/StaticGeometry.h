#pragma once
// The static renderers (walls, floor, ceiling, street, fittings) merged into one world-space mesh,
// drawn with one call per texture. Long faces are cut into cells of about a metre so light
// computed per vertex varies across them, and each vertex carries ambient occlusion baked from
// the static boxes around it. Built again when a static renderer goes live or away or moves;
// colours follow material changes (a lamp's glass glowing at night) without a rebuild.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;
class RenderRegistry;

/// One vertex of the static geometry.
struct StaticVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec4 colour{1};
  /// Emission in rgb; a is 1 for a lit surface and 0 for an unlit one.
  Vec4 emission{0, 0, 0, 1};
  Vec2 uv{0};
  /// Baked ambient occlusion: 1 open, lower where nearby geometry hides the surroundings.
  float openness = 1;
};

class StaticGeometry {
 public:
  /// Indices drawn with one texture (empty: none).
  struct Batch {
    std::string texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  /// Vertices whose colours changed, [first, first + count).
  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  /// Cells of cut faces are at most this long, world units.
  static constexpr float kCellSize = 1.0f;

  /// Rebuilds when the static renderers changed or moved since the last call; true when rebuilt.
  bool Refresh(RenderRegistry& registry);
  /// Takes the current colours of every part's material; the vertices that changed (count 0:
  /// none). Call after Refresh in the same frame.
  Range UpdateMaterials(RenderRegistry& registry);

  const std::vector<StaticVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  /// Real time the last rebuild took, milliseconds.
  double buildMs() const { return buildMs_; }
  /// Bumped by every rebuild, so a GPU copy knows when to upload everything again.
  uint64_t version() const { return version_; }

 private:
  struct Part {
    const MeshRenderer* renderer;
    size_t index;
    uint32_t firstVertex = 0, vertexCount = 0;
    Vec4 colour{1}, emission{0};
  };
  struct Placed {
    const MeshRenderer* renderer;
    Mat4 matrix;
  };
  void Build(RenderRegistry& registry);
  bool Moved() const;

  std::vector<StaticVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<Part> parts_;
  std::vector<Placed> placed_;
  uint64_t builtFrom_ = ~0ull;
  uint64_t version_ = 0;
  double buildMs_ = 0;
};

}  // namespace engine
