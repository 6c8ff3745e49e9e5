#pragma once
// Picks the quality level a machine can hold: the main camera's view is drawn a few times at
// each level from Low upwards, and the highest level whose frames fit the budget wins. The
// budget leaves room for the game and the UI, which share the frame with the 3D view, and for a
// busier store than the one measured: the first start sees an empty room, and a store late in a
// busy day (stocked shelves, a crowd, lamps on) draws about three times as much.
#include <functional>

namespace engine {

class Engine;
class Renderer;

class QualityProbe {
 public:
  /// Frames timed at each level, after one untimed frame that builds the level's programs.
  static constexpr int kFramesPerLevel = 8;
  /// Share of the frame the measured view may take.
  static constexpr double kViewShare = 0.3;

  /// Measures, sets Device::qualityLevel to the level found and returns it. `present` shows
  /// each frame (the swap), so the time includes the driver finishing it.
  static int PickLevel(Engine& engine, Renderer& renderer, const std::function<void()>& present, double targetFps = 60);
};

}  // namespace engine
