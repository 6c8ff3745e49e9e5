#pragma once
// What widgets learn of a pointer in their event handlers. Nodes are held by handle: a widget
// may be destroyed while a finger is still on it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneNode.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  /// Screen pixels, top-left origin.
  Vec2 position{0, 0};
  /// Movement since the previous event of this pointer.
  Vec2 delta{0, 0};
  Vec2 pressPosition{0, 0};
  /// Wheel movement of a scroll event.
  Vec2 scrollDelta{0, 0};
  /// A drag has begun.
  bool dragging = false;
  /// The pointer may still click what it pressed (no drag took it over).
  bool eligibleForClick = false;
  /// Drags start only after the pointer moved the threshold; sliders and sticks clear it.
  bool useDragThreshold = true;

  /// The topmost graphic's node under the pointer now.
  Ref<SceneNode> hit;
  /// The node under the pointer that got the enter event.
  Ref<SceneNode> pointerEnter;
  /// The node that handled the press; it gets the release and the click.
  Ref<SceneNode> pointerPress;
  /// The node the press landed on, whether or not it handled it.
  Ref<SceneNode> rawPointerPress;
  /// The node receiving the drag.
  Ref<SceneNode> pointerDrag;
  /// Nodes that got enter and have not had exit yet.
  std::vector<Ref<SceneNode>> hovered;
};

}  // namespace engine
