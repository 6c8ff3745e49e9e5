#pragma once
// What each quality level (Device::qualityLevel, 0 Low to 4 Ultra) means for drawing. The levels
// trade the work done for every pixel, which is what a phone's GPU or a software renderer pays
// for: Low lights per vertex at a reduced resolution with the two strongest lamps; Medium does
// the same at full resolution; High lights per vertex with four lamps (the building's faces are
// cut into metre cells and the lamps reach far, so this looks like per-pixel light at a third of
// its cost); Very high lights every pixel and adds the sun's shadows; Ultra adds the lamps'
// shadows, finer shadow filtering, more lamps per surface and anti-aliasing.
#include <array>

namespace engine {

struct RenderQuality {
  static constexpr int kLevels = 5;
  static constexpr int kDefaultLevel = 2;

  /// Share of the window's width and height the 3D view is drawn at (then scaled up).
  float renderScale = 1;
  /// Lamps lit per pixel; otherwise per vertex, which costs far less fill.
  bool perPixelLighting = true;
  /// Lamps shading one surface at most (the strongest that reach it).
  int lampsPerSurface = 4;
  /// Shadows of the sun (or the moon), and their map's size in texels.
  bool sunShadows = false;
  int sunShadowSize = 1024;
  /// Radius around the view the sun's shadow map covers, world units.
  float sunShadowReach = 22;
  /// The nearest lamps that cast shadows (each with a map of `lampShadowSize` texels).
  int shadowedLamps = 0;
  int lampShadowSize = 512;
  /// Filter taps per shadow lookup, each a 2x2 comparison: 1 or 4 (a 3x3 block of texels) or 9.
  int shadowTaps = 1;
  /// Samples per pixel of anti-aliasing (0: none).
  int msaaSamples = 0;
  /// Round shapes keep sides about this many pixels long on screen (0: always full detail).
  float pixelsPerSide = 8;

  /// The settings of a level; levels outside 0..4 are clamped.
  static RenderQuality ForLevel(int level);
  /// The level's name as the settings show it: "Low", "Medium", "High", "VeryHigh", "Ultra".
  static const char* Name(int level);
  static int Clamp(int level);
};

}  // namespace engine
