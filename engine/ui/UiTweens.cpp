/*
 * Builds tweens that carry one value of a UI component from wherever it stands when the tween
 * starts to a given end. Each public function passes a getter and a setter to one shared template,
 * which turns them into a start callback and a step callback for the tween engine.
 */
#include "engine/ui/UiTweens.h"

#include <memory>

#include "engine/app/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A tween that reads the value when it starts and writes it at every step while `owner` lives.
template <class C, class T, class Get, class Set>
TweenHandle Make(C& owner, T to, float duration, Get get, Set set) {
  // Shared by both callbacks, which outlive this call: the start callback fills it and each step
  // reads it.
  auto from = std::make_shared<T>();
  C* target = &owner;
  auto handle = owner.engine().tweens().Function(
      duration, [from, target, get] { *from = get(*target); },
      [from, target, to, set](float e, float) { set(*target, *from, to, e); });
  // The callbacks hold a bare pointer, so this tie to the component is what stops steps once it is
  // destroyed.
  handle.SetTarget(target, target);
  return handle;
}

}  // namespace

TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration) {
  // Going from 1 to 0, e = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
  return Make(
      group, to, duration, [](CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float from, float end, float e) { g.alpha = from + (end - from) * e; });
}

TweenHandle TweenFill(Image& image, float to, float duration) {
  return Make(
      image, to, duration, [](Image& i) { return i.fillAmount(); },
      [](Image& i, float from, float end, float e) { i.SetFillAmount(from + (end - from) * e); });
}

TweenHandle TweenColour(Graphic& graphic, const Colour& to, float duration) {
  return Make(
      graphic, to, duration, [](Graphic& g) { return g.colour; },
      [](Graphic& g, const Colour& from, const Colour& end, float e) { g.colour = Lerp(from, end, e); });
}

TweenHandle TweenAlpha(Graphic& graphic, float to, float duration) {
  return Make(
      graphic, to, duration, [](Graphic& g) { return g.colour.a; },
      [](Graphic& g, float from, float end, float e) { g.colour.a = from + (end - from) * e; });
}

TweenHandle TweenAnchoredPosition(RectTransform& rect, const Vec2& to, float duration) {
  return Make(
      rect, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, const Vec2& from, const Vec2& end, float e) {
        r.anchoredPosition = from + (end - from) * e;
      });
}

TweenHandle TweenSizeDelta(RectTransform& rect, const Vec2& to, float duration) {
  return Make(
      rect, to, duration, [](RectTransform& r) { return r.sizeDelta; },
      [](RectTransform& r, const Vec2& from, const Vec2& end, float e) { r.sizeDelta = from + (end - from) * e; });
}

}  // namespace engine
