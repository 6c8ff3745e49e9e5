// The procedural meshes: counts, closed outward-facing surfaces, normals and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/graphics/MeshLibrary.h"

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One row of the table: a description to build and what must come out. Counts are matched exactly,
// the volume of the ideal solid only within a margin.
struct Case {
  const char* name;
  PrimitiveDesc desc;
  size_t vertices;
  size_t triangles;
  float volume;  // enclosed volume; 0 for open shapes
};

// Signed volume of a closed triangle mesh (divergence theorem); positive when faces look out.
float SignedVolume(const MeshData& m) {
  double v = 0;
  // Reads t + 1 and t + 2 unchecked, so the index count must be a multiple of three.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
               c = m.vertices[m.indices[t + 2]].position;
    // Each triangle spans a tetrahedron with the origin; the parts outside the solid cancel out,
    // which needs a surface without holes.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

}  // namespace

TEST(MeshLibraryTest, EveryPrimitiveIsAWellFormedOutwardSurface) {
  // Sizes are full extents: the capsule, 3 high and 1 wide, is a cylinder 2 high plus one whole
  // sphere of radius 0.5.
  const Case cases[] = {
      {"box", {PrimitiveShape::Box, {1, 2, 3}, 0}, 24, 12, 6.0f},
      {"plane", {PrimitiveShape::Plane, {4, 9, 2}, 2}, 9, 8, 0},
      {"cylinder", {PrimitiveShape::Cylinder, {1, 2, 1}, 0}, 66, 60, kPi * 0.25f * 2},
      {"cone", {PrimitiveShape::Cone, {2, 1, 2}, 8}, 26, 16, kPi * 1 * 1 / 3},
      {"sphere", {PrimitiveShape::Sphere, {1, 1, 1}, 0}, 153, 224, 4.0f / 3 * kPi * 0.125f},
      {"capsule", {PrimitiveShape::Capsule, {1, 3, 1}, 0}, 170, 256, kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData m = MeshLibrary::Build(c.desc);
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

    // Compared with the normalised size, since normalising may change what the row asked for.
    const Vec3 half = c.desc.Normalised().size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(m.boundsMin[axis], -half[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(m.boundsMax[axis], half[axis], 1e-4f) << "axis " << axis;
    }
    int flipped = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                       &d = m.vertices[m.indices[t + 2]];
      // The winding gives this vector its direction. It is held against the sum of the corner
      // normals because on a round shape no single one need match the flat face.
      const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(face) < 1e-6f) continue;  // the capsule's empty middle band when it has none
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++flipped;
    }
    EXPECT_EQ(flipped, 0) << "triangles wound against their normals";
    for (const auto& v : m.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1, 1e-4f);
      ASSERT_NEAR(glm::length(v.smoothNormal), 1, 1e-4f);
    }
    if (c.volume > 0) {
      // Round shapes are polygons: a little under the true volume, never over.
      const float v = SignedVolume(m);
      // An inscribed polygon of 8 sides covers about 0.90 of its circle and one of 16 about 0.97,
      // so 0.85 leaves room for the coarsest row.
      EXPECT_GT(v, c.volume * 0.85f) << "closed, facing out";
      EXPECT_LE(v, c.volume * 1.001f);
    }
  }
}

TEST(MeshLibraryTest, SmoothNormalsJoinTheFacesMeetingAtACorner) {
  const MeshData box = MeshLibrary::Box({2, 2, 2});
  for (const auto& v : box.vertices) {
    // The corner (1, 1, -1) must give (0.577, 0.577, -0.577), whichever of its three faces the
    // vertex belongs to.
    const Vec3 expected = glm::normalize(glm::sign(v.position));
    EXPECT_NEAR(glm::dot(v.smoothNormal, expected), 1, 1e-4f);
  }
  // The sphere is smooth already: both normals agree everywhere, seam and poles included.
  const MeshData sphere = MeshLibrary::Sphere({1, 1, 1}, 12);
  for (const auto& v : sphere.vertices) EXPECT_NEAR(glm::dot(v.normal, v.smoothNormal), 1, 1e-3f);
}

TEST(MeshLibraryTest, OutOfRangeDescriptionsAreClampedToBuildableMeshes) {
  const PrimitiveDesc odd{PrimitiveShape::Cylinder, {-1, 2, 0}, 1};
  const PrimitiveDesc n = odd.Normalised();
  EXPECT_EQ(n.segments, 3);
  EXPECT_FLOAT_EQ(n.size.x, 1);
  EXPECT_GT(n.size.z, 0);
  // Build gets the raw description, so it has to normalise by itself: 14 vertices are 4 x 3 + 2,
  // as the 66 above are 4 x 16 + 2.
  const MeshData m = MeshLibrary::Build(odd);
  EXPECT_EQ(m.vertices.size(), 14u);
  for (const auto& v : m.vertices) ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.z));
  EXPECT_EQ((PrimitiveDesc{PrimitiveShape::Sphere, {1, 1, 1}, 500}.Normalised().segments), 128);
  EXPECT_EQ((PrimitiveDesc{PrimitiveShape::Box, {1, 1, 1}, 7}.Normalised()),
            (PrimitiveDesc{PrimitiveShape::Box, {1, 1, 1}, 0}.Normalised()))
      << "one box mesh whatever the segments say";
  // A capsule shorter than its width is a squashed sphere, still closed.
  const MeshData flat = MeshLibrary::Capsule({2, 1, 2}, 8);
  // Half the height of 1. Round ends of the full radius 1 would reach up to 1 instead.
  EXPECT_NEAR(flat.boundsMax.y, 0.5f, 1e-4f);
  EXPECT_GT(SignedVolume(flat), 0);
}
