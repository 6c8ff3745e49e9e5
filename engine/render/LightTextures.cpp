/*
 * Packs the light grid and the lamp list into two textures for shaders to read by texel. Upload
 * replaces both textures whole, using Pack for each lamp, and Bind attaches them to their fixed
 * units. The CPU-side arrays are members, reused from one upload to the next.
 */
#include "engine/render/LightTextures.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/graphics/LightGrid.h"
#include "engine/graphics/LightSet.h"
#include "engine/render/MeshPrograms.h"

namespace engine {

namespace {
// Nearest filtering is required: integer textures cannot be filtered linearly, and the default
// minifying filter expects mipmaps, which are never made here.
void MakeTexture(unsigned& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

LightTextures::LightTextures() {
  MakeTexture(grid_);
  MakeTexture(lamps_);
  // Gives the lamp texture its empty lamp before any real upload.
  Upload(LightGrid(), {});
}

LightTextures::~LightTextures() {
  glDeleteTextures(1, &grid_);
  glDeleteTextures(1, &lamps_);
}

void LightTextures::Pack(const LightData& lamp, Vec4& position, Vec4& colour, Vec4& direction) {
  position = Vec4(lamp.position, 1.0f / std::max(lamp.range * lamp.range, 1e-6f));
  if (lamp.type == LightType::Spot) {
    colour = Vec4(lamp.colour, lamp.cosOuter);
    direction = Vec4(lamp.direction, 1.0f / std::max(lamp.cosInner - lamp.cosOuter, 1e-4f));
  } else {
    colour = Vec4(lamp.colour, -1);
    direction = Vec4(0, 0, 0, 1e4f);
  }
}

void LightTextures::Upload(const LightGrid& grid, const std::vector<LightData>& lamps) {
  // A texel holds four slots, one byte each, so six slots take two texels. Bytes beyond the slots
  // stay 0, the empty lamp's column.
  const int texelsPerCell = grid.slots() > 4 ? 2 : 1;
  std::vector<uint8_t>& texels = gridTexels_;
  texels.assign(static_cast<size_t>(grid.width()) * grid.depth() * texelsPerCell * 4, 0);
  for (int z = 0; z < grid.depth(); ++z)
    for (int x = 0; x < grid.width(); ++x) {
      const uint8_t* cell = grid.Cell(x, z);
      uint8_t* out = &texels[(static_cast<size_t>(z) * grid.width() + x) * texelsPerCell * 4];
      std::copy(cell, cell + grid.slots(), out);
    }
  glActiveTexture(GL_TEXTURE0 + kUnitLightGrid);
  glBindTexture(GL_TEXTURE_2D, grid_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8UI, grid.width() * texelsPerCell, grid.depth(), 0, GL_RGBA_INTEGER,
               GL_UNSIGNED_BYTE, texels.data());

  // Three rows: positions, colours, directions; column 0 is the empty lamp, far away and dark.
  const size_t count = std::min(lamps.size(), LightGrid::kMaxLamps) + 1;
  // Each row is `count` texels long. Two lamps make count 3, and the first lamp fills elements 1,
  // 4 and 7. Lamps beyond kMaxLamps are dropped.
  columns_.assign(count * 3, Vec4(0));
  columns_[0] = Vec4(1e9f, 1e9f, 1e9f, 1e6f);
  columns_[count] = Vec4(0, 0, 0, -1);
  columns_[2 * count] = Vec4(0, 0, 0, 1e4f);
  for (size_t i = 1; i < count; ++i) Pack(lamps[i - 1], columns_[i], columns_[count + i], columns_[2 * count + i]);
  glActiveTexture(GL_TEXTURE0 + kUnitLamps);
  glBindTexture(GL_TEXTURE_2D, lamps_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(count), 3, 0, GL_RGBA, GL_FLOAT, columns_.data());
  glActiveTexture(GL_TEXTURE0);
}

void LightTextures::Bind() const {
  glActiveTexture(GL_TEXTURE0 + kUnitLightGrid);
  glBindTexture(GL_TEXTURE_2D, grid_);
  glActiveTexture(GL_TEXTURE0 + kUnitLamps);
  glBindTexture(GL_TEXTURE_2D, lamps_);
  // Unit 0 is made active again so that later texture binds do not replace the lamps.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
