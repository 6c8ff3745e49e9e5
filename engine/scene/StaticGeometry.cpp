/*
 * Gathers triangles into flat arrays that a baker can read without knowing where they came from. A
 * triangle's number is its place in `indices` divided by three, so the adding paths push one
 * `walkable` flag for every three indices. Boxes and merged buffers also carry solid ranges, which
 * refer to triangles by that same number and stay valid because the arrays only grow here.
 */
#include "engine/scene/StaticGeometry.h"

namespace engine {

void GeometryBuffer::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable) {
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.push_back(base);
  indices.push_back(base + 1);
  indices.push_back(base + 2);
  walkable.push_back(isWalkable ? 1 : 0);
}

void GeometryBuffer::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool isWalkable) {
  const Vec3 h = size * 0.5f;
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of `i` picks the x side, bit 1 y and bit 2 z, so corner 5 (binary 101) is +x, -y, +z.
    // The `faces` table depends on this numbering.
    const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = Vec3(toWorld * Vec4(local, 1));
  }
  const size_t firstTriangle = triangleCount();
  const int base = static_cast<int>(vertices.size());
  for (const Vec3& c : corner) vertices.push_back(c);
  // Faces wound counter-clockwise seen from outside (Y up): bottom, top, -x, +x, -z, +z.
  static const int faces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    // Fans each quad from its first corner: (f0, f1, f2), then (f0, f2, f3), both with the quad's
    // winding.
    for (int t : {0, 2}) {
      indices.push_back(base + f[0]);
      indices.push_back(base + f[t == 0 ? 1 : 2]);
      indices.push_back(base + f[t == 0 ? 2 : 3]);
      walkable.push_back(isWalkable ? 1 : 0);
    }
  }
  MarkSolid(firstTriangle);
}

void GeometryBuffer::MarkSolid(size_t firstTriangle) {
  const size_t count = triangleCount();
  // A caller that added no triangles leaves no empty solid behind.
  if (firstTriangle >= count) return;
  solids.push_back({static_cast<int>(firstTriangle), static_cast<int>(count - firstTriangle)});
}

void GeometryBuffer::Append(const GeometryBuffer& other) {
  const int vertexBase = static_cast<int>(vertices.size());
  // Both bases must be taken before anything is inserted, or the other buffer's indices and solids
  // would be shifted too far.
  const int triangleBase = static_cast<int>(triangleCount());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int i : other.indices) indices.push_back(vertexBase + i);
  walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
  for (const Solid& s : other.solids) solids.push_back({triangleBase + s.firstTriangle, s.triangleCount});
}

}  // namespace engine
