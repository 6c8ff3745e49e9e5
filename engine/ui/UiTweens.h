#pragma once
// Ready-made tweens of widget values: a fading group's alpha, an image's fill, a graphic's
// colour or alpha, a rectangle's anchored position and size. Each uses its component as the
// target (TweenEngine::KillTarget(&component)) and stops silently if the component is destroyed.
#include "engine/core/Math.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration);
TweenHandle TweenFill(Image& image, float to, float duration);
TweenHandle TweenColour(Graphic& graphic, const Colour& to, float duration);
/// The graphic's colour alpha only, keeping its red, green and blue.
TweenHandle TweenAlpha(Graphic& graphic, float to, float duration);
TweenHandle TweenAnchoredPosition(RectTransform& rect, const Vec2& to, float duration);
TweenHandle TweenSizeDelta(RectTransform& rect, const Vec2& to, float duration);

}  // namespace engine
