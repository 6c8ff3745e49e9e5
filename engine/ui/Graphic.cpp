/*
 * Works out the colour a graphic is drawn with and supplies the default hit test and rectangle
 * lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Colour Graphic::ApplyEffects(const Colour& c) const {
  const float groupAlpha = CanvasGroup::StateOf(node()).alpha;
  // Alphas multiply: a tint of 0.5 under a fade of 0.5 leaves a quarter.
  return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a * fadeAlpha_ * groupAlpha};
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::IsRaycastLocationValid(Vec2) const {
  return true;
}

}  // namespace engine
