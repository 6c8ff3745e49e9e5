#pragma once
// A coarse depth picture of the big solid panels in view (shelf backs, sides and boards), drawn
// on the CPU, against which small parts are tested before they cost any vertex work. Both sides
// are conservative: a cell counts as covered only when one panel covers all of it, with the
// panel's farthest depth, and a part is hidden only when every cell its bounds touch is covered
// nearer than its nearest point. What it hides could not have been seen.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class OcclusionBuffer {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  /// Empties the picture for a perspective view through `viewProjection`.
  void Begin(const Mat4& viewProjection);
  /// Draws every face of a box placed by `world` around the unit cube scaled by `size`.
  void AddBox(const Mat4& world, const Vec3& size);
  /// True when a sphere lies wholly behind what was drawn.
  bool HidesSphere(const Vec3& centre, float radius) const;
  /// Whether anything was drawn since Begin.
  bool empty() const { return empty_; }

 private:
  void AddQuad(const Vec4 (&clip)[4]);

  Mat4 viewProjection_{1};
  // Per frame: how far a world offset of 1 along any axis can move clip x, y and w.
  float reachX_ = 0, reachY_ = 0, reachW_ = 0;
  // Clip w (view depth) of the nearest panel covering each cell; big where none does.
  std::vector<float> depth_;
  // Scratch for one face: whether each cell corner under it lies inside.
  std::vector<uint8_t> corners_;
  bool empty_ = true;
};

}  // namespace engine
