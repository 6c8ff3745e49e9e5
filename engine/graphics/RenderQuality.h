#pragma once
// What each quality level (Device::qualityLevel, 0 Low to 4 Ultra) means for drawing.

namespace engine {

struct RenderQuality {
  /// Lamps lighting a frame at once (the nearest to the camera win).
  int maxPointLights = 8;
  /// Lamps lit per pixel; lower levels light them per vertex, which costs far less fill.
  bool perPixelLighting = true;
  /// Round shapes keep sides about this many pixels long on screen (0: always full detail).
  float pixelsPerSide = 8;

  /// The settings of a level; levels outside 0..4 are clamped.
  static RenderQuality ForLevel(int level);
};

}  // namespace engine
