/*
 * Maps a quality level to fixed settings and a name. Both lookups clamp the level first, so a
 * value out of range selects the nearest end instead of reading outside the table. Rows are found
 * by position, so both tables must keep the same order.
 */
#include "engine/graphics/RenderQuality.h"

#include <algorithm>

namespace engine {

namespace {

// Arguments go by position, and swapped neighbouring ints would still compile.
RenderQuality Level(float scale, bool perPixel, int lamps, bool sun, int sunSize, int shadowedLamps, int taps, int msaa,
                    float pixelsPerSide) {
  RenderQuality q;
  q.renderScale = scale;
  q.perPixelLighting = perPixel;
  q.lampsPerSurface = lamps;
  q.sunShadows = sun;
  q.sunShadowSize = sunSize;
  q.shadowedLamps = shadowedLamps;
  q.shadowTaps = taps;
  q.msaaSamples = msaa;
  q.pixelsPerSide = pixelsPerSide;
  return q;
}

}  // namespace

int RenderQuality::Clamp(int level) {
  return std::clamp(level, 0, kLevels - 1);
}

RenderQuality RenderQuality::ForLevel(int level) {
  // Built once, on the first call; callers receive a copy they can change freely.
  static const std::array<RenderQuality, kLevels> kTable{
      Level(0.6f, false, 2, false, 0, 0, 1, 0, 14),  // Low
      Level(1.0f, false, 2, false, 0, 0, 1, 0, 11),  // Medium
      Level(1.0f, false, 4, false, 0, 0, 1, 0, 8),   // High
      Level(1.0f, true, 4, true, 1024, 0, 4, 0, 6),  // VeryHigh
      Level(1.0f, true, 8, true, 2048, 4, 9, 4, 0),  // Ultra
  };
  return kTable[static_cast<size_t>(Clamp(level))];
}

const char* RenderQuality::Name(int level) {
  static constexpr std::array<const char*, kLevels> kNames{"Low", "Medium", "High", "VeryHigh", "Ultra"};
  return kNames[static_cast<size_t>(Clamp(level))];
}

}  // namespace engine
