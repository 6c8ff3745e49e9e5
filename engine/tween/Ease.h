#pragma once
// Easing curves: map linear progress 0..1 to eased progress.
#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Eased progress of `ease` at `t` (clamped to 0..1). Back eases overshoot with 1.70158.
float EaseValue(Ease ease, float t);

/// A designer curve: a custom mapping of progress (an animation curve).
using EaseCurve = std::function<float(float)>;

}  // namespace engine
