#include "engine/app/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Time::BeginFrame(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  unscaledTime_ += realSeconds;
  const double clamped = std::min(realSeconds, static_cast<double>(maximumDeltaTime_));
  const double scaled = clamped * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  fixedAccumulator_ += scaled;
  int steps = 0;
  // A tiny tolerance keeps 1/60 s frames from losing a 50 Hz step to rounding.
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  return steps;
}

}  // namespace engine
