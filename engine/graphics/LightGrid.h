#pragma once
// The lamps of a frame sorted into columns of the ground plane, so a surface shades only the few
// lamps whose reach meets its column instead of every lamp in view. Each cell keeps up to
// `slots` lamps, strongest first; the shaders look up the cell under a point and light it with
// those. Lamps are numbered from 1 in the order given; 0 marks an empty slot.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/LightSet.h"

namespace engine {

class LightGrid {
 public:
  static constexpr int kMaxSide = 64;
  static constexpr int kMaxSlots = 8;
  /// Lamps that can be numbered in a cell.
  static constexpr size_t kMaxLamps = 255;

  /// Sorts `lamps` (point and spot lights; directional ones are ignored) into square cells of
  /// at least `minCell` world units covering their reach, at most kMaxSide a side.
  void Build(const std::vector<LightData>& lamps, int slots, float minCell = 1.0f);

  int width() const { return width_; }
  int depth() const { return depth_; }
  int slots() const { return slots_; }
  Vec2 origin() const { return origin_; }
  float cellSize() const { return cellSize_; }
  /// The `slots` lamp numbers of cell (x, z); 0 for an empty slot.
  const uint8_t* Cell(int x, int z) const { return &cells_[(static_cast<size_t>(z) * width_ + x) * slots_]; }
  /// The cell holding a world position, clamped to the grid.
  void CellOf(const Vec3& position, int& x, int& z) const;
  /// All cells, row by row (z), `slots` numbers each.
  const std::vector<uint8_t>& cells() const { return cells_; }
  /// How often a lamp reached a cell that was already full (it is not shaded there).
  int dropped() const { return dropped_; }

  /// How strongly a lamp lights the nearest point of an axis-aligned rectangle of the ground;
  /// 0 when it cannot reach it.
  static float Strength(const LightData& lamp, const Vec2& lo, const Vec2& hi);

 private:
  int width_ = 1, depth_ = 1, slots_ = 1;
  Vec2 origin_{0};
  float cellSize_ = 1;
  std::vector<uint8_t> cells_{0};
  std::vector<float> strengths_;
  int dropped_ = 0;
};

}  // namespace engine
