#pragma once
// Frame time: scaled and unscaled deltas, the time scale, the fixed physics step.
#include <cstdint>

namespace engine {

/// The clocks of the frame loop; read-only to components.
class Time {
 public:
  /// Scaled seconds of this frame; the fixed step while FixedUpdate runs.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of this frame.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Game-clock seconds since start (stands still while the time scale is 0).
  double time() const { return time_; }
  /// Real seconds since start (the sum of frame deltas, so a manual clock gives exact values).
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  /// Sets the global time scale; negative values are taken as 0.
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  /// Frames started so far; the first frame is 1.
  uint64_t frameCount() const { return frameCount_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f; }
  /// Longest frame the game clock accepts; longer real frames are cut to it.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  bool inFixedStep() const { return inFixedStep_; }

  /// Starts a frame of `realSeconds`; returns how many fixed steps are due.
  int BeginFrame(double realSeconds);
  void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double fixedAccumulator_ = 0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
