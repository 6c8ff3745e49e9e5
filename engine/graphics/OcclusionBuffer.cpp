#include "engine/graphics/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Points nearer than this to the eye are not projected: a panel reaching behind the camera is
// left out, and a part that close is always drawn.
constexpr float kNear = 0.05f;
constexpr float kFar = std::numeric_limits<float>::max();
// The corners of each face of a box, in order around the face (bit 0: +x, bit 1: +y, bit 2: +z).
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

float RowReach(const Mat4& m, int row) {
  return std::abs(m[0][row]) + std::abs(m[1][row]) + std::abs(m[2][row]);
}
}  // namespace

void OcclusionBuffer::Begin(const Mat4& viewProjection) {
  viewProjection_ = viewProjection;
  reachX_ = RowReach(viewProjection, 0);
  reachY_ = RowReach(viewProjection, 1);
  reachW_ = RowReach(viewProjection, 3);
  depth_.assign(static_cast<size_t>(kWidth) * kHeight, kFar);
  empty_ = true;
}

void OcclusionBuffer::AddBox(const Mat4& world, const Vec3& size) {
  const Mat4 toClip = viewProjection_ * world;
  Vec4 corner[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 p((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z);
    corner[i] = toClip * Vec4(p, 1);
  }
  for (const auto& face : kFaces) {
    const Vec4 quad[4] = {corner[face[0]], corner[face[1]], corner[face[2]], corner[face[3]]};
    AddQuad(quad);
  }
}

void OcclusionBuffer::AddQuad(const Vec4 (&clip)[4]) {
  Vec2 p[4];
  float farthest = 0;
  for (int i = 0; i < 4; ++i) {
    if (clip[i].w < kNear) return;
    p[i] = {(clip[i].x / clip[i].w * 0.5f + 0.5f) * kWidth, (clip[i].y / clip[i].w * 0.5f + 0.5f) * kHeight};
    farthest = std::max(farthest, clip[i].w);
  }
  float area = 0;
  for (int i = 0; i < 4; ++i) area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
  // Seen edge-on a face covers nothing.
  if (std::abs(area) < 1e-3f) return;
  const float turn = area > 0 ? 1.0f : -1.0f;
  const auto inside = [&](float x, float y) {
    for (int i = 0; i < 4; ++i) {
      const Vec2 a = p[i], b = p[(i + 1) % 4];
      if (turn * ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) < 0) return false;
    }
    return true;
  };
  Vec2 lo = p[0], hi = p[0];
  for (const Vec2& q : p) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const int x0 = std::max(static_cast<int>(std::ceil(lo.x)), 0);
  const int y0 = std::max(static_cast<int>(std::ceil(lo.y)), 0);
  const int x1 = std::min(static_cast<int>(std::floor(hi.x)), kWidth);
  const int y1 = std::min(static_cast<int>(std::floor(hi.y)), kHeight);
  if (x1 <= x0 || y1 <= y0) return;
  // A cell counts only when all four of its corners lie inside the face; each corner is tested
  // once for the cells that share it.
  const int pointsWide = x1 - x0 + 1;
  corners_.resize(static_cast<size_t>(pointsWide) * static_cast<size_t>(y1 - y0 + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      corners_[static_cast<size_t>((y - y0) * pointsWide + x - x0)] =
          inside(static_cast<float>(x), static_cast<float>(y));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t corner = static_cast<size_t>((y - y0) * pointsWide + x - x0);
      if (!corners_[corner] || !corners_[corner + 1] || !corners_[corner + static_cast<size_t>(pointsWide)] ||
          !corners_[corner + static_cast<size_t>(pointsWide) + 1])
        continue;
      float& d = depth_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
      d = std::min(d, farthest);
      empty_ = false;
    }
}

bool OcclusionBuffer::HidesSphere(const Vec3& centre, float radius) const {
  if (empty_) return false;
  const Vec4 c = viewProjection_ * Vec4(centre, 1);
  const float ex = radius * reachX_, ey = radius * reachY_, ew = radius * reachW_;
  const float nearest = c.w - ew, farthest = c.w + ew;
  if (nearest < kNear) return false;
  const float minX = std::min((c.x - ex) / nearest, (c.x - ex) / farthest);
  const float maxX = std::max((c.x + ex) / nearest, (c.x + ex) / farthest);
  const float minY = std::min((c.y - ey) / nearest, (c.y - ey) / farthest);
  const float maxY = std::max((c.y + ey) / nearest, (c.y + ey) / farthest);
  const int x0 = static_cast<int>(std::floor((minX * 0.5f + 0.5f) * kWidth));
  const int x1 = static_cast<int>(std::floor((maxX * 0.5f + 0.5f) * kWidth));
  const int y0 = static_cast<int>(std::floor((minY * 0.5f + 0.5f) * kHeight));
  const int y1 = static_cast<int>(std::floor((maxY * 0.5f + 0.5f) * kHeight));
  // Whatever reaches past the picture's edge is left to the frustum.
  if (x0 < 0 || y0 < 0 || x1 >= kWidth || y1 >= kHeight) return false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (depth_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] >= nearest) return false;
  return true;
}

}  // namespace engine
