#pragma once
// The light grid and the lamps it numbers, as the textures the mesh programs read: an integer
// texture of lamp numbers per ground cell and a float texture with one column per lamp (column 0
// is the empty lamp, which lights nothing). Internal to engine/render.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class LightGrid;
struct LightData;

class LightTextures {
 public:
  LightTextures();
  ~LightTextures();
  LightTextures(const LightTextures&) = delete;
  LightTextures& operator=(const LightTextures&) = delete;

  /// Uploads `grid` and the lamps it numbers (`lamps[i]` is number i + 1).
  void Upload(const LightGrid& grid, const std::vector<LightData>& lamps);
  /// Binds both textures to their units.
  void Bind() const;

  /// Shader form of a lamp: position and 1 / range^2, colour and the cone's outer cosine,
  /// direction and the cone rim's inverse width (point lights: a cone that covers everything).
  static void Pack(const LightData& lamp, Vec4& position, Vec4& colour, Vec4& direction);

 private:
  unsigned grid_ = 0, lamps_ = 0;
  std::vector<uint8_t> gridTexels_;
  std::vector<Vec4> columns_;
};

}  // namespace engine
