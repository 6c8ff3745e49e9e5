#pragma once
// Builds the vertex and index data of the procedural primitives. Everything is centred on the
// origin and fills the box of the description's size.
#include "engine/graphics/MeshData.h"
#include "engine/graphics/PrimitiveDesc.h"

namespace engine {

class MeshLibrary {
 public:
  /// The mesh of any description (normalised first).
  static MeshData Build(const PrimitiveDesc& desc);

  /// A box of full extents `size`; 24 vertices, 12 triangles.
  static MeshData Box(const Vec3& size);
  /// The same box with each face cut into a grid of cells no longer than `cell` on a side, so
  /// light and occlusion computed per vertex vary across a long wall.
  static MeshData TessellatedBox(const Vec3& size, float cell);
  /// An upward plane of `width` (x) by `depth` (z) at y = 0, in `subdivisions` squared cells.
  static MeshData Plane(float width, float depth, int subdivisions);
  /// An upright cylinder with caps; x and z of `size` are the diameters.
  static MeshData Cylinder(const Vec3& size, int segments);
  /// An upright cone, apex up, with a base cap.
  static MeshData Cone(const Vec3& size, int segments);
  /// A sphere (an ellipsoid for unequal sizes); segments around, segments / 2 rings.
  static MeshData Sphere(const Vec3& size, int segments);
  /// An upright capsule: half-spheres of radius min(x, z, y) / 2 on a cylinder.
  static MeshData Capsule(const Vec3& size, int segments);
};

}  // namespace engine
