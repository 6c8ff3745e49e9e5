/*
 * Turns primitive descriptions into indexed triangles with normals, texture coordinates and
 * bounds. Generators add vertices to a Builder and list triangles in either winding; Finish then
 * orients them, derives the smooth normals and measures the box. Positions are repeated wherever
 * normals or texture coordinates differ, as at a box edge or a texture seam. Build normalises its
 * input first, while the individual generators take sizes as given, and the round ones divide by
 * the radii, so direct callers must pass non-zero sizes.
 */
#include "engine/graphics/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
 public:
  // The face normal also fills smoothNormal until SmoothNormals replaces it. The returned index is
  // what Tri and Quad expect.
  uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_.vertices.push_back({p, n, n, uv});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }
  size_t vertexCount() const { return mesh_.vertices.size(); }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  // Corners must follow the perimeter, in either direction, because the split runs along the
  // diagonal a-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Moves the mesh out, so a Builder serves for one mesh only.
  MeshData Finish() {
    Orient();
    SmoothNormals();
    Bounds();
    return std::move(mesh_);
  }

 private:
  // Generators only list corners; turning each triangle to face along its vertex normals here
  // keeps every shape's winding right by construction.
  void Orient() {
    auto& v = mesh_.vertices;
    auto& idx = mesh_.indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      const Vec3 face = glm::cross(b - a, c - a);
      const Vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
      // Swapping two corners reverses the cross product. With a = (0,0,0), b = (1,0,0), c =
      // (0,0,1) the face points to (0,-1,0); against upward normals the dot product is -3, so b
      // and c trade places.
      if (glm::dot(face, n) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
  }

  void SmoothNormals() {
    auto& v = mesh_.vertices;
    std::map<std::tuple<long, long, long>, std::vector<uint32_t>> groups;
    for (uint32_t i = 0; i < v.size(); ++i) {
      // Rounding to 1/10000 of a unit lets corners reached by different arithmetic share a group:
      // 0.5 and 0.50001 both give 5000.
      const Vec3 q = v[i].position * 1e4f;
      groups[{std::lround(q.x), std::lround(q.y), std::lround(q.z)}].push_back(i);
    }
    for (const auto& [key, members] : groups) {
      // Each distinct face direction counts once, so a seam's duplicated vertices do not tilt it.
      std::vector<Vec3> distinct;
      for (uint32_t i : members) {
        const Vec3 n = v[i].normal;
        // Normals within about 2.5 degrees count as one direction. At a box corner three remain,
        // and their sum (1,1,1) normalises to about 0.577 on each axis.
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Vec3& d) { return glm::dot(d, n) > 0.999f; }))
          distinct.push_back(n);
      }
      Vec3 sum(0);
      for (const Vec3& d : distinct) sum += d;
      const float len = glm::length(sum);
      // Opposed directions can cancel out; each vertex then keeps its own normal, avoiding a
      // division by zero.
      for (uint32_t i : members) v[i].smoothNormal = len > 1e-4f ? sum / len : v[i].normal;
    }
  }

  void Bounds() {
    // An empty mesh keeps its zero bounds, since front() needs at least one vertex.
    if (mesh_.vertices.empty()) return;
    mesh_.boundsMin = mesh_.boundsMax = mesh_.vertices.front().position;
    for (const auto& vert : mesh_.vertices) {
      mesh_.boundsMin = glm::min(mesh_.boundsMin, vert.position);
      mesh_.boundsMax = glm::max(mesh_.boundsMax, vert.position);
    }
  }

  MeshData mesh_;
};

Vec3 SafeNormal(const Vec3& n) {
  const float len = glm::length(n);
  return len > 1e-8f ? n / len : Vec3(0, 1, 0);
}

}  // namespace

MeshData MeshLibrary::Build(const PrimitiveDesc& raw) {
  const PrimitiveDesc d = raw.Normalised();
  switch (d.shape) {
    case PrimitiveShape::Box:
      return Box(d.size);
    case PrimitiveShape::Plane:
      return Plane(d.size.x, d.size.z, d.segments);
    case PrimitiveShape::Cylinder:
      return Cylinder(d.size, d.segments);
    case PrimitiveShape::Cone:
      return Cone(d.size, d.segments);
    case PrimitiveShape::Sphere:
      return Sphere(d.size, d.segments);
    case PrimitiveShape::Capsule:
      return Capsule(d.size, d.segments);
  }
  // Reached only by a value outside the enumeration, which is drawn as a box.
  return Box(d.size);
}

MeshData MeshLibrary::Box(const Vec3& size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes follow cyclically: x takes y and z, y takes z and x, z takes x and y.
    // Both signs list corners alike, so the negative side comes out reversed and relies on Orient.
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axis] = sign;
      u[ua] = h[ua];
      v[va] = h[va];
      const Vec3 c = n * h[axis];
      const uint32_t i0 = b.Add(c - u - v, n, {0, 0});
      const uint32_t i1 = b.Add(c + u - v, n, {1, 0});
      const uint32_t i2 = b.Add(c + u + v, n, {1, 1});
      const uint32_t i3 = b.Add(c - u + v, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
  }
  return b.Finish();
}

MeshData MeshLibrary::TessellatedBox(const Vec3& size, float cell) {
  Builder b;
  const Vec3 h = size * 0.5f;
  // The lower limit keeps a zero or negative `cell` out of the divisions below.
  const float step = std::max(cell, 1e-3f);
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    // Rounding up keeps cells within `cell`: a side of 2.5 with cell 1 gets 3 cells of about 0.83.
    // The cap of 1024 takes precedence, so a very long side gets longer cells.
    const int nu = std::clamp(static_cast<int>(std::ceil(size[ua] / step)), 1, 1024);
    const int nv = std::clamp(static_cast<int>(std::ceil(size[va] / step)), 1, 1024);
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n(0);
      n[axis] = sign;
      const uint32_t first = static_cast<uint32_t>(b.vertexCount());
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
          const float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
          Vec3 p = n * h[axis];
          p[ua] = (u - 0.5f) * size[ua];
          p[va] = (v - 0.5f) * size[va];
          b.Add(p, n, {u, v});
        }
      // Each face has its own vertices, so indices start at `first` and step nu + 1 per row.
      const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (nu + 1) + i); };
      for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
  return b.Finish();
}

MeshData MeshLibrary::Plane(float width, float depth, int subdivisions) {
  Builder b;
  const int n = std::max(subdivisions, 1);
  const Vec3 up(0, 1, 0);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, up, {u, v});
    }
  // Rows hold n + 1 points, one more than the cells: n = 2 gives 9 vertices and 8 triangles.
  const auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
  return b.Finish();
}

MeshData MeshLibrary::Cylinder(const Vec3& size, int segments) {
  Builder b;
  const int s = std::max(segments, 3);
  const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
  // The first column is repeated at the end with u = 1; sharing it would run the last side's
  // texture backwards to u = 0.
  const uint32_t side = static_cast<uint32_t>(s + 1);
  for (int i = 0; i <= s; ++i) {
    const float t = kTwoPi * i / s, c = std::cos(t), sn = std::sin(t);
    // Dividing by the radii gives the ellipse's true normal, which differs from the direction out
    // of the centre when they are unequal: rx = 2, rz = 1 at 45 degrees gives about (0.45, 0,
    // 0.89).
    const Vec3 n = SafeNormal({c / rx, 0, sn / rz});
    const float u = static_cast<float>(i) / s;
    b.Add({rx * c, -hy, rz * sn}, n, {u, 0});
    b.Add({rx * c, hy, rz * sn}, n, {u, 1});
  }
  // Column i holds its bottom vertex at 2i and its top one at 2i + 1.
  for (uint32_t i = 0; i < side - 1; ++i) b.Quad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
  for (float sign : {1.0f, -1.0f}) {
    const Vec3 n(0, sign, 0);
    const uint32_t centre = b.Add({0, sign * hy, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i < s; ++i) {
      const float t = kTwoPi * i / s, c = std::cos(t), sn = std::sin(t);
      b.Add({rx * c, sign * hy, rz * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    // The modulo closes the fan: with 16 sides, the last triangle joins rim vertices 15 and 0.
    for (int i = 0; i < s; ++i)
      b.Tri(centre, centre + 1 + static_cast<uint32_t>(i), centre + 1 + static_cast<uint32_t>((i + 1) % s));
  }
  return b.Finish();
}

MeshData MeshLibrary::Cone(const Vec3& size, int segments) {
  Builder b;
  const int s = std::max(segments, 3);
  const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f, h = size.y;
  // Perpendicular to the slope: from rim to apex the side runs (-rx, h), and its dot product with
  // (1/rx, 1/h) is -1 + 1 = 0.
  const auto sideNormal = [&](float t) { return SafeNormal({std::cos(t) / rx, 1 / h, std::sin(t) / rz}); };
  for (int i = 0; i <= s; ++i) {
    const float t = kTwoPi * i / s;
    b.Add({rx * std::cos(t), -hy, rz * std::sin(t)}, sideNormal(t), {static_cast<float>(i) / s, 0});
  }
  for (int i = 0; i < s; ++i) {
    // One apex per side, facing the middle of its side, so the point does not shade as one flat
    // direction.
    const float mid = kTwoPi * (i + 0.5f) / s;
    const uint32_t apex = b.Add({0, hy, 0}, sideNormal(mid), {(i + 0.5f) / s, 1});
    // The base ring was added first, so side i's lower corners are simply i and i + 1.
    b.Tri(static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1), apex);
  }
  const Vec3 down(0, -1, 0);
  const uint32_t centre = b.Add({0, -hy, 0}, down, {0.5f, 0.5f});
  for (int i = 0; i < s; ++i) {
    const float t = kTwoPi * i / s, c = std::cos(t), sn = std::sin(t);
    b.Add({rx * c, -hy, rz * sn}, down, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
  }
  for (int i = 0; i < s; ++i)
    b.Tri(centre, centre + 1 + static_cast<uint32_t>(i), centre + 1 + static_cast<uint32_t>((i + 1) % s));
  return b.Finish();
}

namespace {

// Latitude rings from the top pole down: each ring has `s + 1` vertices (the seam repeats) on an
// ellipsoid of radii `r` around `centreY`.
void AddRings(Builder& b, int s, const Vec3& r, const std::vector<std::pair<float, float>>& rings, float vScale) {
  for (size_t k = 0; k < rings.size(); ++k) {
    const auto [phi, centreY] = rings[k];
    const float sp = std::sin(phi), cp = std::cos(phi);
    for (int i = 0; i <= s; ++i) {
      const float t = kTwoPi * i / s, c = std::cos(t), sn = std::sin(t);
      const Vec3 dir(sp * c, cp, sp * sn);
      // Scaling the direction by `r` places the point, while dividing by `r` gives the ellipsoid's
      // normal. The caller's vScale must be one over the number of bands for v to fall from 1 to
      // 0.
      b.Add({r.x * dir.x, centreY + r.y * dir.y, r.z * dir.z}, SafeNormal(dir / r),
            {static_cast<float>(i) / s, 1.0f - static_cast<float>(k) * vScale});
    }
  }
  const uint32_t row = static_cast<uint32_t>(s + 1);
  const uint32_t bands = static_cast<uint32_t>(rings.size() - 1);
  for (uint32_t k = 0; k < bands; ++k)
    for (uint32_t i = 0; i < static_cast<uint32_t>(s); ++i) {
      const uint32_t a = k * row + i, c = a + row;
      // At a pole one edge of each cell shrinks to a point, so the first and last bands get one
      // triangle per side instead of two. This needs at least two bands.
      if (k != 0) b.Tri(a, c, a + 1);
      if (k != bands - 1) b.Tri(a + 1, c, c + 1);
    }
}

}  // namespace

MeshData MeshLibrary::Sphere(const Vec3& size, int segments) {
  Builder b;
  const int s = std::max(segments, 3);
  // 16 segments give 8 bands of 22.5 degrees; the minimum of 2 keeps a ring between the poles.
  const int ringCount = std::max(2, s / 2);
  std::vector<std::pair<float, float>> rings;
  for (int k = 0; k <= ringCount; ++k) rings.emplace_back(kPi * k / ringCount, 0.0f);
  AddRings(b, s, size * 0.5f, rings, 1.0f / ringCount);
  return b.Finish();
}

MeshData MeshLibrary::Capsule(const Vec3& size, int segments) {
  Builder b;
  const int s = std::max(segments, 3);
  const int half = std::max(1, s / 4);
  const float rx = size.x * 0.5f, rz = size.z * 0.5f;
  // Limits the cap height to half the total: size (1, 2, 1) gives ry = 0.5 and straight = 0.5,
  // while (1, 0.6, 1) gives 0.3 and 0, leaving flattened caps and no wall.
  const float ry = std::min({rx, rz, size.y * 0.5f});
  const float straight = size.y * 0.5f - ry;
  std::vector<std::pair<float, float>> rings;
  for (int k = 0; k <= half; ++k) rings.emplace_back(0.5f * kPi * k / half, straight);
  // The equator appears again at the lower centre, and the band between the two equators forms the
  // straight wall.
  for (int k = 0; k <= half; ++k) rings.emplace_back(0.5f * kPi * (1.0f + static_cast<float>(k) / half), -straight);
  AddRings(b, s, {rx, ry, rz}, rings, 1.0f / static_cast<float>(rings.size() - 1));
  return b.Finish();
}

}  // namespace engine
