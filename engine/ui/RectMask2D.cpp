/*
 * Gives the node's current screen bounds as the clip rectangle.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

UiRect RectMask2D::screenClipRect() const {
  if (auto* rt = GetComponent<RectTransform>()) return rt->screenRect();
  // Max below min makes the rectangle empty().
  return {Vec2(0), Vec2(-1)};
}

}  // namespace engine
