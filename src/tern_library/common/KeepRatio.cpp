/*
 * Derives two sizes of the wanted ratio, one matching the sample's width and one its height, and
 * lets the mode choose between them.
 */
#include "src/tern_library/common/KeepRatio.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"

namespace Tern_Library::Common {

void KeepRatio::Start() {
  if (playAwake) Resize();
}

void KeepRatio::Resize() {
  engine::RectTransform* own = GetComponent<engine::RectTransform>();
  engine::RectTransform* sample = sampleRect.get();
  if (!own || !sample) {
    engine::LogError("KeepRatio on \"{}\": needs its own rectangle and a sample rectangle", node().path());
    return;
  }
  const float x = sampleRatio.x, y = sampleRatio.y;
  // A zero or negative ratio part would size the rectangle to infinity or nothing.
  if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) {
    engine::LogError("KeepRatio on \"{}\": sampleRatio must be positive, got ({}, {})", node().path(), x, y);
    return;
  }
  // Coinciding anchors make sizeDelta the size itself, not an addition to the parent's.
  own->anchorMin = own->anchorMax = engine::Vec2(0.5f, 0.5f);
  const engine::Vec2 size = sample->size();
  const float w = size.x, h = size.y;
  // A 200 by 100 sample with ratio 1:1 gives a fullWidth of 200 by 200 and a fullHeight of 100 by
  // 100.
  const engine::Vec2 fullWidth(w, w * y / x);
  const engine::Vec2 fullHeight(h * x / y, h);
  switch (mode) {
    case Mode::FullWidth:
      own->sizeDelta = fullWidth;
      break;
    case Mode::FullHeight:
      own->sizeDelta = fullHeight;
      break;
    case Mode::FullObject:
      // Fits inside: for that sample 1 > 2 is false, so 100 by 100 is taken.
      own->sizeDelta = x / y > w / h ? fullWidth : fullHeight;
      break;
    case Mode::FullSample:
      // Covers: 1 <= 0.5 is false, so 200 by 200 is taken.
      own->sizeDelta = y / x <= h / w ? fullHeight : fullWidth;
      break;
  }
}

}  // namespace Tern_Library::Common
