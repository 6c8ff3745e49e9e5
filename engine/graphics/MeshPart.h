#pragma once
// One primitive of a model with its placement relative to the node and its material.
#include <string>

#include "engine/core/Math.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PrimitiveDesc.h"

namespace engine {

struct MeshPart {
  PrimitiveShape shape = PrimitiveShape::Box;
  /// Full extents of the shape (see PrimitiveDesc).
  Vec3 size{1, 1, 1};
  /// Sides of round shapes, subdivisions of planes; 0 for the default.
  int segments = 0;
  /// Placement relative to the node: position, Euler degrees (Z, X, Y) and scale.
  Vec3 offset{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  Material material;
  /// A shared material asset (resources/materials/<name>.json) used instead of `material`; see
  /// RenderRegistry::MaterialOf.
  std::string materialAsset;
  /// A detail (a label band, a cap) drawn only while its bounding radius covers at least this
  /// many pixels on screen; 0 always draws it.
  float detailPixels = 0;

  template <class V>
  void VisitFields(V& v) {
    v("shape", shape);
    v("size", size);
    v("segments", segments);
    v("offset", offset);
    v("rotation", rotation);
    v("scale", scale);
    v("material", material);
    v("materialAsset", materialAsset);
    v("detailPixels", detailPixels);
  }

  /// The mesh this part draws, normalised (the key of mesh caches).
  PrimitiveDesc mesh() const { return PrimitiveDesc{shape, size, segments}.Normalised(); }
  /// Placement relative to the node.
  Mat4 LocalMatrix() const;
};

}  // namespace engine
