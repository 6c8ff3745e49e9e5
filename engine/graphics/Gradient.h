#pragma once
// A colour gradient over 0..1 as designers draw them: colour keys at times, blended linearly.
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonFields.h"

namespace engine {

struct GradientKey {
  float time = 0;
  Colour colour;
  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("colour", colour);
  }
};

struct Gradient {
  /// Keys in rising time; before the first and after the last the end colours hold.
  std::vector<GradientKey> keys;
  template <class V>
  void VisitFields(V& v) {
    v("keys", keys);
  }
  /// The colour at `t` (clamped to 0..1); white without keys.
  Colour Evaluate(float t) const;
};

}  // namespace engine
