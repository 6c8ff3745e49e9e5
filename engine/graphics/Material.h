#pragma once
// The surface of a mesh: colours, an optional texture and how it is shaded. Used inline on a
// mesh renderer or shared as an asset (resources/materials/<name>.json), so changing a shared
// material (a lamp's glass glowing at night) changes every mesh that names it.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Material {
  /// Multiplies the lit surface (and the texture); alpha is used when `transparent`.
  Colour baseColour{1, 1, 1, 1};
  /// Added after lighting: glowing glass, screens. Black for none.
  Colour emission{0, 0, 0, 1};
  /// A texture by name (textures/<name>.png); empty for a plain colour.
  std::string texture;
  /// The window of the texture this surface shows, as offset (x, y) and size (z, w) in texture
  /// coordinates: parts cut from one atlas share a texture, so they still share a draw.
  Vec4 uvRect{0, 0, 1, 1};
  /// Drawn in its base colour without lighting or fog.
  bool unlit = false;
  /// Blended by alpha and drawn after every opaque mesh, far to near.
  bool transparent = false;

  template <class V>
  void VisitFields(V& v) {
    v("baseColour", baseColour);
    v("emission", emission);
    v("texture", texture);
    v("uvRect", uvRect);
    v("unlit", unlit);
    v("transparent", transparent);
  }
};

}  // namespace engine
