#pragma once
// Nine-way alignment of text in its rectangle and of children in a layout group.
#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// Where the anchor sits in a box: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vec2 AlignmentFactor(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  if (i < 0 || i > 8) return Vec2(0);
  const int column = i % 3, row = i / 3;
  return Vec2(static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f);
}

}  // namespace engine
