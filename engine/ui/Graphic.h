#pragma once
// The base of everything a canvas draws: a colour, whether pointers can hit it, and the tint and
// fade that widgets apply on top of the designer's colour.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

/// One vertex of UI geometry: a position in the rectangle's own coordinates (origin at the
/// pivot, canvas units) and a texture coordinate in the sprite (0..1, origin bottom-left).
struct UiVertex {
  Vec2 position{0, 0};
  Vec2 uv{0, 0};
};

class Graphic : public Component {
 public:
  Colour colour = Colour::White();
  /// Pointers can hit this graphic (and the widgets above it receive them).
  bool raycastTarget = true;

  /// The tint of a widget's colour transition; multiplies `colour`.
  const Colour& tint() const { return tint_; }
  void SetTint(const Colour& tint) { tint_ = tint; }
  /// An extra alpha that widgets use to show or hide a part (a toggle's checkmark).
  float fadeAlpha() const { return fadeAlpha_; }
  void SetFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
  /// The colour to draw with: colour, tint, fade and the canvas groups' alpha combined.
  Colour DrawColour() const { return ApplyEffects(colour); }
  /// `c` with the tint, fade and the canvas groups' alpha applied (a label's run colours).
  Colour ApplyEffects(const Colour& c) const;
  /// The node's rectangle, or null when it has none.
  RectTransform* rectTransform() const;
  /// A last say on a hit inside the rectangle (shapes, transparent pixels); true by default.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

 protected:
  template <class V>
  void VisitGraphicFields(V& v) {
    v("colour", colour);
    v("raycastTarget", raycastTarget);
  }

 private:
  Colour tint_ = Colour::White();
  float fadeAlpha_ = 1;
};

}  // namespace engine
