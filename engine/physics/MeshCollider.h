#pragma once
// A collider made of triangles: a vertex list with three indices per triangle, plus closed boxes
// for furniture that is easier to describe as blocks. Triangles face outward when their corners
// a, b, c give cross(b - a, c - a) pointing out; rays only hit faces from the front. A convex mesh
// collider uses the hull of its points (any collider carried by a rigid body does). Fields set
// through the setters apply at once; fields read from a scene file apply when the collider is
// enabled.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A closed box of a mesh collider, in the node's space.
struct MeshColliderBox {
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  Vec3 rotation{0, 0, 0};  // Euler degrees

  template <class V>
  void VisitFields(V& v) {
    v("center", center);
    v("size", size);
    v("rotation", rotation);
  }
};

class MeshCollider : public Collider {
 public:
  /// Use the hull of the points rather than the triangles.
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  /// The designer's triangle list and boxes.
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<MeshColliderBox>& boxes() const { return boxes_; }
  /// Replaces the triangle list; indices out of range are logged and their triangles dropped.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  /// Adds a closed box.
  void AddBox(const MeshColliderBox& box);
  void ClearBoxes();
  /// Triangles in use (the list's and the boxes').
  size_t triangleCount() const;
  ColliderShape shape() const override;

  void OnEnable() override;

  template <class V>
  void VisitFields(V& v) {
    v("isTrigger", isTrigger_);
    v("convex", convex_);
    v("vertices", vertices_);
    v("triangles", triangles_);
    v("boxes", boxes_);
  }

 private:
  /// Joins the triangle list and the boxes into the arrays the shape uses.
  void Bake() const;

  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  std::vector<MeshColliderBox> boxes_;
  mutable std::vector<Vec3> bakedVertices_;
  mutable std::vector<int> bakedIndices_;
  mutable uint64_t version_ = 0;
  mutable bool baked_ = false;
};

}  // namespace engine
