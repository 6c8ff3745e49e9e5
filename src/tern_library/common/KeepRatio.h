#pragma once
// Sizes its rectangle to content of a fixed width-to-height ratio against a sample rectangle:
// covering it, fitting inside it, or matching its width or its height.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/RectTransform.h"

namespace Tern_Library::Common {

class KeepRatio : public engine::Component {
 public:
  enum class Mode { FullSample = 0, FullObject = 1, FullWidth = 2, FullHeight = 3 };

  /// The reference rectangle.
  engine::Ref<engine::RectTransform> sampleRect;
  Mode mode = Mode::FullSample;
  /// Width and height of the content.
  engine::Vec2 sampleRatio{1, 1};
  /// Resize once before the first frame.
  bool playAwake = true;

  template <class V>
  void VisitFields(V& v) {
    v("sampleRect", sampleRect);
    v("mode", mode);
    v("sampleRatio", sampleRatio);
    v("playAwake", playAwake);
  }

  void Start() override;
  /// Centres the own rectangle's anchors and sizes it by `mode`; nothing happens (logged) without
  /// a sample rectangle, an own rectangle or a ratio with both parts positive.
  void Resize();
};

}  // namespace Tern_Library::Common
