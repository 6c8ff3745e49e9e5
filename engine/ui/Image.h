#pragma once
// An image: a sprite drawn over the node's rectangle with a tint, as a plain quad, nine-sliced,
// or partly filled (horizontally, vertically or radially) for progress bars and timers.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// fillOrigin values: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
/// 1 right, 2 top, 3 left.

class Image : public Graphic {
 public:
  /// The sprite's name; empty draws a plain rectangle of the colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Keeps the sprite's width to height ratio inside the rectangle (simple and filled images).
  bool preserveAspect = false;
  /// Hits on drawn pixels whose alpha is below this are ignored (0 takes the whole rectangle);
  /// needs the sprite's pixel alpha in the SpriteCatalog.
  float alphaHitTestMinimumThreshold = 0;
  /// Without a sprite: the corners' radius in canvas units (0 draws square corners).
  float cornerRadius = 0;

  template <class V>
  void VisitFields(V& v) {
    VisitGraphicFields(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
    v("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
    v("cornerRadius", cornerRadius);
  }

  /// The filled part, 0..1.
  float fillAmount() const;
  /// Sets the filled part, clamped to 0..1; a value that is not a number is ignored.
  void SetFillAmount(float amount);
  /// Sizes the rectangle to the sprite's pixel size (when the sprite is known).
  void SetNativeSize();

  /// The triangles to draw for a rectangle frame, in its own coordinates, with sprite uvs.
  void BuildGeometry(const RectFrame& frame, std::vector<UiVertex>& out) const;
  /// The same for the node's current rectangle.
  void BuildGeometry(std::vector<UiVertex>& out) const;

  /// With a threshold: false where the point misses the drawn geometry or lands on a pixel
  /// fainter than the threshold.
  bool IsRaycastLocationValid(Vec2 screenPoint) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
