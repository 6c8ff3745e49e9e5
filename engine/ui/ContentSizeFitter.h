#pragma once
// Sizes the rectangle to what its content needs: its layout group's children (a list's content,
// so its scroll range follows the rows), or else its label's text (a badge that grows with its
// number, a line that wraps to as many lines as it needs).
#include "engine/scene/Component.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  template <class V>
  void VisitFields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }

  /// Resizes the rectangle now.
  void Apply();
};

}  // namespace engine
