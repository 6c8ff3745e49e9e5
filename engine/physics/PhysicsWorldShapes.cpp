// Bullet shapes built from collider descriptions.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

namespace engine {

// BuildShape reads everything held here except the vertex and index arrays, for which meshVersion
// stands in. Either hull flag sets convex, because BuildShape treats the two alike, so
// descriptions differing only in which flag asked for the hull get equal keys.
ShapeKey KeyOf(const ColliderShape& s, const Vec3& scale, bool hull) {
  ShapeKey k;
  k.kind = s.kind;
  k.center = s.center;
  k.size = s.size;
  k.radius = s.radius;
  k.height = s.height;
  k.direction = s.direction;
  k.convex = s.convex || hull;
  k.meshVersion = s.meshVersion;
  k.scale = scale;
  return k;
}

BuiltShape BuildShape(const ColliderShape& s, const Vec3& scale, bool hull) {
  BuiltShape out;
  const Vec3 sc = glm::abs(scale);
  // The centre takes the signed scale while sizes use its absolute value: with x scale -2, a
  // centre at 1 moves to -2, yet a size of 1 still gives a half extent of 1.
  out.offset.setOrigin(ToBt(s.center * scale));
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::max(glm::abs(s.size * sc) * 0.5f, Vec3(kMinExtent));
      out.shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A Bullet sphere cannot be stretched, so the largest scale component counts: radius 0.5
      // under scale (1, 2, 3) becomes 1.5.
      out.shape = std::make_unique<btSphereShape>(std::max(std::abs(s.radius) * MaxComponent(sc), kMinExtent));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float along = sc[axis];
      const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float r = std::max(std::abs(s.radius) * across, kMinExtent);
      // Bullet's capsule height leaves out the round caps, so both radii come off. Radius 0.5,
      // height 2, axis Y and scale (1, 3, 2) give r = 1 and a cylinder of 6 - 2 = 4. When the caps
      // use up the whole height, it stays at 0 and the capsule is a sphere.
      const float cylinder = std::max(std::abs(s.height) * along - 2 * r, 0.0f);
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      // Mesh vertices get the signed scale directly and ignore the centre, so the offset set above
      // is cleared.
      out.offset.setOrigin(btVector3(0, 0, 0));
      const auto* vertices = s.vertices;
      const auto* indices = s.indices;
      if (!vertices || !indices || indices->size() < 3) {
        out.shape = std::make_unique<btEmptyShape>();
        break;
      }
      if (s.convex || hull) {
        auto convexHull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update for each point; the single recalcLocalAabb
        // after the loop makes up for it.
        for (int index : *indices) convexHull->addPoint(ToBt((*vertices)[static_cast<size_t>(index)] * scale), false);
        convexHull->recalcLocalAabb();
        convexHull->setMargin(0.005f);
        out.shape = std::move(convexHull);
        break;
      }
      // The Bvh shape keeps only a pointer to this triangle data, so the result carries both and
      // the mesh must outlive the shape.
      out.mesh = std::make_unique<btTriangleMesh>();
      // Leftover indices that form no full triangle are dropped: 7 indices give 2 triangles.
      for (size_t i = 0; i + 2 < indices->size(); i += 3)
        out.mesh->addTriangle(ToBt((*vertices)[static_cast<size_t>((*indices)[i])] * scale),
                              ToBt((*vertices)[static_cast<size_t>((*indices)[i + 1])] * scale),
                              ToBt((*vertices)[static_cast<size_t>((*indices)[i + 2])] * scale));
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
      break;
    }
  }
  return out;
}

}  // namespace engine
