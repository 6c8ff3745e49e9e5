/*
 * Turns a triangle list and boxes into one vertex array and one index array for the physics shape.
 * The mesh and box setters store their input, clear baked_ and announce the change; the next
 * shape() or triangleCount() runs Bake, which does the work once and caches it. A returned shape
 * points into that cache, so it must not outlive the collider, and a later bake changes the arrays
 * under it.
 */
#include "engine/physics/MeshCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"

namespace engine {

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  // The hull flag is not part of the baked arrays, so baked_ and version_ stay as they are.
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  baked_ = false;
  ShapeChanged();
}

void MeshCollider::AddBox(const MeshColliderBox& box) {
  boxes_.push_back(box);
  baked_ = false;
  ShapeChanged();
}

void MeshCollider::ClearBoxes() {
  boxes_.clear();
  baked_ = false;
  ShapeChanged();
}

void MeshCollider::OnEnable() {
  // Fields may have been read from a scene file since the last bake.
  baked_ = false;
  Bake();
  Collider::OnEnable();
}

void MeshCollider::Bake() const {
  if (baked_) return;
  baked_ = true;
  ++version_;
  bakedVertices_ = vertices_;
  bakedIndices_.clear();
  // Seven indices give whole = 6: two triangles are read and the leftover index counts as one
  // dropped triangle.
  const size_t whole = triangles_.size() / 3 * 3;
  size_t dropped = triangles_.size() % 3 ? 1 : 0;
  for (size_t i = 0; i < whole; i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    const int n = static_cast<int>(vertices_.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    bakedIndices_.insert(bakedIndices_.end(), {a, b, c});
  }
  if (dropped) LogError("MeshCollider on {}: {} bad triangle(s) left out", node().path(), dropped);
  for (const MeshColliderBox& box : boxes_) {
    GeometryBuffer g;
    const Mat4 m = glm::translate(Mat4(1), box.center) * glm::mat4_cast(QuatFromEuler(box.rotation));
    g.AddBox(m, Vec3(0), box.size);
    // Box indices start at 0, so with 8 vertices already baked, box index 3 becomes 11.
    const int base = static_cast<int>(bakedVertices_.size());
    bakedVertices_.insert(bakedVertices_.end(), g.vertices.begin(), g.vertices.end());
    for (int i : g.indices) bakedIndices_.push_back(base + i);
  }
}

size_t MeshCollider::triangleCount() const {
  Bake();
  return bakedIndices_.size() / 3;
}

ColliderShape MeshCollider::shape() const {
  Bake();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.vertices = &bakedVertices_;
  s.indices = &bakedIndices_;
  s.convex = convex_;
  s.meshVersion = version_;
  return s;
}

}  // namespace engine
