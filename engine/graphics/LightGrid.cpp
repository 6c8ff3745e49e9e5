/*
 * Divides the ground under the lamps' combined reach into square cells and lists in each the
 * strongest lamps that reach it. Build measures the area, picks a cell size and inserts each lamp
 * into the cells its range covers, ranked by Strength. During insertion the lamp numbers and their
 * strengths sit in two parallel arrays under the same index.
 */
#include "engine/graphics/LightGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

float LightGrid::Strength(const LightData& lamp, const Vec2& lo, const Vec2& hi) {
  const Vec2 p(lamp.position.x, lamp.position.z);
  // For a lamp over the rectangle this is the lamp's own position, so the distance is 0 and the
  // full brightness counts. Height plays no part.
  const Vec2 nearest = glm::clamp(p, lo, hi);
  const float d2 = glm::dot(nearest - p, nearest - p);
  const float r2 = lamp.range * lamp.range;
  if (!(d2 < r2)) return 0;
  // At half the range this is 1 - 0.25 = 0.75, which squares to about 0.56 of the brightness.
  const float fade = 1 - d2 / r2;
  const float brightness = std::max({lamp.colour.x, lamp.colour.y, lamp.colour.z});
  return brightness * fade * fade;
}

void LightGrid::CellOf(const Vec3& position, int& x, int& z) const {
  x = std::clamp(static_cast<int>(std::floor((position.x - origin_.x) / cellSize_)), 0, width_ - 1);
  z = std::clamp(static_cast<int>(std::floor((position.z - origin_.y) / cellSize_)), 0, depth_ - 1);
}

void LightGrid::Build(const std::vector<LightData>& lamps, int slots, float minCell) {
  slots_ = std::clamp(slots, 1, kMaxSlots);
  dropped_ = 0;
  Vec2 lo(1e30f), hi(-1e30f);
  size_t count = 0;
  for (const LightData& l : lamps) {
    // A lamp's number must fit in a byte beside the 0 for empty. Skipped entries use up a number
    // too, so numbers match positions in the list.
    if (count == kMaxLamps) break;
    ++count;
    if (l.type == LightType::Directional || !(l.range > 0)) continue;
    lo = glm::min(lo, Vec2(l.position.x, l.position.z) - l.range);
    hi = glm::max(hi, Vec2(l.position.x, l.position.z) + l.range);
  }
  // No lamp widened the bounds, so they are still inside out; one cell of empty slots keeps
  // lookups valid.
  if (!(lo.x <= hi.x)) {
    width_ = depth_ = 1;
    origin_ = Vec2(0);
    cellSize_ = 1;
    cells_.assign(static_cast<size_t>(slots_), 0);
    return;
  }
  const Vec2 extent = hi - lo;
  // The side limit wins over a small `minCell`: 200 units across 64 cells need cells of 3.125.
  cellSize_ = std::max({minCell, 1e-3f, extent.x / kMaxSide, extent.y / kMaxSide});
  width_ = std::clamp(static_cast<int>(std::ceil(extent.x / cellSize_)), 1, kMaxSide);
  depth_ = std::clamp(static_cast<int>(std::ceil(extent.y / cellSize_)), 1, kMaxSide);
  origin_ = lo;
  cells_.assign(static_cast<size_t>(width_) * depth_ * slots_, 0);
  strengths_.assign(cells_.size(), 0);

  for (size_t i = 0; i < count; ++i) {
    const LightData& l = lamps[i];
    if (l.type == LightType::Directional || !(l.range > 0)) continue;
    int x0, z0, x1, z1;
    CellOf(l.position - Vec3(l.range), x0, z0);
    CellOf(l.position + Vec3(l.range), x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 cellLo = origin_ + Vec2(x, z) * cellSize_;
        const float s = Strength(l, cellLo, cellLo + cellSize_);
        // The loops cover the square around the lamp's circle, so corner cells may be out of
        // reach.
        if (s <= 0) continue;
        // Insertion into the cell's slots, strongest first; the weakest falls off a full cell.
        const size_t base = (static_cast<size_t>(z) * width_ + x) * slots_;
        uint8_t* ids = &cells_[base];
        float* strength = &strengths_[base];
        // Moves up past empty slots and weaker lamps; on a tie the earlier lamp stays ahead. With
        // two slots holding 0.9 and 0.4, a lamp of 0.6 stops at index 1, pushes out the 0.4 and
        // raises the dropped count.
        int at = slots_;
        while (at > 0 && (ids[at - 1] == 0 || strength[at - 1] < s)) --at;
        if (at == slots_) {
          ++dropped_;
          continue;
        }
        if (ids[slots_ - 1] != 0) ++dropped_;
        for (int k = slots_ - 1; k > at; --k) {
          ids[k] = ids[k - 1];
          strength[k] = strength[k - 1];
        }
        ids[at] = static_cast<uint8_t>(i + 1);
        strength[at] = s;
      }
  }
}

}  // namespace engine
