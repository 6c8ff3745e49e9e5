#pragma once
// Clips everything below it to its rectangle: parts outside are neither drawn nor hit (the
// viewport of a scroll list).
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask2D : public Component {
 public:
  /// The clip rectangle in screen pixels (the bounds of the node's rectangle).
  UiRect screenClipRect() const;
};

}  // namespace engine
