#pragma once
// The procedural primitives a mesh renderer draws, and the description that names one mesh.
#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Math.h"
#include "engine/graphics/NamedEnum.h"

namespace engine {

/// The shapes of the mesh library.
enum class PrimitiveShape { Box, Cylinder, Capsule, Sphere, Plane, Cone };

/// Names of the shapes as scene files write them, in value order.
inline constexpr std::array<const char*, 6> kPrimitiveShapeNames{"box",    "cylinder", "capsule",
                                                                 "sphere", "plane",    "cone"};

/// One mesh of the library: a shape fitted into a box of `size` around the origin (a plane lies
/// at y = 0 and ignores size.y). `segments` is the number of sides of round shapes (0: 16) and
/// the grid subdivisions of a plane (0: 1).
struct PrimitiveDesc {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};
  int segments = 0;

  /// The same mesh with sizes made positive and segments clamped to what the library builds.
  PrimitiveDesc Normalised() const;
  bool operator==(const PrimitiveDesc&) const = default;
};

/// Hash of a mesh description, for caches keyed by mesh.
struct PrimitiveDescHash {
  size_t operator()(const PrimitiveDesc& d) const;
};

template <>
struct JsonCodec<PrimitiveShape> {
  static Json Write(PrimitiveShape v, JsonWriteContext&) {
    return NamedEnumCodec<PrimitiveShape, 6>::Write(v, kPrimitiveShapeNames);
  }
  static void Read(const Json& j, PrimitiveShape& v, JsonReadContext& ctx) {
    NamedEnumCodec<PrimitiveShape, 6>::Read(j, v, ctx, kPrimitiveShapeNames);
  }
};

}  // namespace engine
