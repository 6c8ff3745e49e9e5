/*
 * Estimates how much of the space around a surface point is blocked by nearby boxes, by casting a
 * fixed set of rays from it. The constructor lays out the ray directions, AddOccluder collects
 * boxes and Prepare sorts them into a grid over x and z; Openness gathers the boxes in reach from
 * that grid and tests each ray against them with Hit. Boxes added later are not seen until Prepare
 * runs again. Openness is const but writes shared scratch members, so calls on one baker must not
 * overlap.
 */
#include "engine/graphics/AmbientOcclusionBaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// The ground grid stays small even for a sprawling scene.
constexpr int kMaxGridSide = 256;
// Rays start this far off the surface so they never meet the surface itself.
constexpr float kLift = 0.01f;
}  // namespace

AmbientOcclusionBaker::AmbientOcclusionBaker() : AmbientOcclusionBaker(Settings{}) {}

AmbientOcclusionBaker::AmbientOcclusionBaker(Settings settings) : settings_(settings) {
  // Openness divides by the number of rays and by the reach, so neither may become 0.
  settings_.rays = std::clamp(settings_.rays, 1, 256);
  settings_.reach = std::max(settings_.reach, 1e-3f);
  // A Fibonacci spiral over the disc, lifted onto the hemisphere: even, cosine-weighted and the
  // same on every run.
  const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < settings_.rays; ++i) {
    // The half step puts each ray in the middle of a ring of equal area: with 24 rays the radius
    // runs from sqrt(0.5/24) = 0.14 to sqrt(23.5/24) = 0.99, so no ray lies flat on the surface.
    const float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(settings_.rays));
    const float phi = golden * static_cast<float>(i);
    hemisphere_.emplace_back(r * std::cos(phi), std::sqrt(std::max(0.0f, 1 - r * r)), r * std::sin(phi));
  }
}

void AmbientOcclusionBaker::AddOccluder(const Mat4& unitCubeToWorld, int owner) {
  Box box{glm::inverse(unitCubeToWorld), Vec3(1e30f), Vec3(-1e30f), owner};
  for (int c = 0; c < 8; ++c) {
    // The three low bits of c pick the side on x, y and z: c = 5 gives (0.5, -0.5, 0.5).
    const Vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
    const Vec3 p(unitCubeToWorld * Vec4(corner, 1));
    box.lo = glm::min(box.lo, p);
    box.hi = glm::max(box.hi, p);
  }
  if (!std::isfinite(box.worldToUnit[0][0])) return;  // a flat or broken matrix occludes nothing
  boxes_.push_back(box);
}

void AmbientOcclusionBaker::Prepare() {
  cells_.clear();
  seen_.assign(boxes_.size(), 0);
  if (boxes_.empty()) return;
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Box& b : boxes_) {
    lo = glm::min(lo, Vec2(b.lo.x, b.lo.z));
    hi = glm::max(hi, Vec2(b.hi.x, b.hi.z));
  }
  // Cells are 2 units wide until the scene exceeds 512 units, then grow to hold the grid to 256 a
  // side: 1024 units give cells of 4.
  cell_ = std::max({2.0f, (hi.x - lo.x) / kMaxGridSide, (hi.y - lo.y) / kMaxGridSide});
  gridOrigin_ = lo;
  width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
  depth_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)));
  cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(depth_));
  // A bound on the far edge of the grid can floor to `count`; the clamp brings it back into the
  // last cell.
  const auto cellOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / cell_)), 0, count - 1);
  };
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    const Box& b = boxes_[static_cast<size_t>(i)];
    const int x0 = cellOf(b.lo.x, lo.x, width_), x1 = cellOf(b.hi.x, lo.x, width_);
    const int z0 = cellOf(b.lo.z, lo.y, depth_), z1 = cellOf(b.hi.z, lo.y, depth_);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        cells_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)].push_back(i);
  }
}

float AmbientOcclusionBaker::Hit(const Box& box, const Vec3& origin, const Vec3& direction, float reach) {
  const Vec3 o(box.worldToUnit * Vec4(origin, 1));
  // The direction is not normalised again after the transform, so distances along it remain world
  // distances.
  const Vec3 d(box.worldToUnit * Vec4(direction, 0));
  // The stretch of the ray inside the cube is narrowed axis by axis. With o = -2 and d = 1 on x
  // the faces are met at 1.5 and 2.5, so a reach of 1.2 misses and a reach of 2 returns 1.5. A
  // start inside the box returns 0.
  float enter = 0, leave = reach;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(d[a]) < 1e-9f) {
      // A ray parallel to these two faces can only meet the box if it starts between them.
      if (o[a] < -0.5f || o[a] > 0.5f) return -1;
      continue;
    }
    float t0 = (-0.5f - o[a]) / d[a], t1 = (0.5f - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return -1;
  }
  return enter;
}

float AmbientOcclusionBaker::Openness(const Vec3& point, const Vec3& normal, int owner) const {
  if (cells_.empty()) return 1;
  const float reach = settings_.reach;
  // The occluders near the point, each once.
  ++stamp_;
  std::vector<int>& nearby = nearby_;
  nearby.clear();
  const int x0 = std::clamp(static_cast<int>(std::floor((point.x - reach - gridOrigin_.x) / cell_)), 0, width_ - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor((point.x + reach - gridOrigin_.x) / cell_)), 0, width_ - 1);
  const int z0 = std::clamp(static_cast<int>(std::floor((point.z - reach - gridOrigin_.y) / cell_)), 0, depth_ - 1);
  const int z1 = std::clamp(static_cast<int>(std::floor((point.z + reach - gridOrigin_.y) / cell_)), 0, depth_ - 1);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (int i : cells_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)]) {
        const Box& b = boxes_[static_cast<size_t>(i)];
        // A box is listed in each cell it spans. A mark equal to the current stamp shows it was
        // met already, and raising the stamp per call saves clearing the marks.
        if (b.owner == owner || seen_[static_cast<size_t>(i)] == stamp_) continue;
        seen_[static_cast<size_t>(i)] = stamp_;
        // Per axis this is the distance to the box's world bounds, 0 where the point lies between
        // them.
        const Vec3 gap = glm::max(glm::max(b.lo - point, point - b.hi), Vec3(0));
        if (glm::dot(gap, gap) < reach * reach) nearby.push_back(i);
      }
  if (nearby.empty()) return 1;

  // A frame around the normal: tangent, normal, bitangent.
  const Vec3 helper = std::abs(normal.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 tangent = glm::normalize(glm::cross(helper, normal));
  const Vec3 bitangent = glm::cross(normal, tangent);
  const Vec3 origin = point + normal * kLift;
  float hidden = 0;
  for (const Vec3& h : hemisphere_) {
    const Vec3 dir = tangent * h.x + normal * h.y + bitangent * h.z;
    float nearest = reach;
    for (int i : nearby) {
      // Passing the nearest hit so far as the reach lets Hit reject farther boxes early.
      const float t = Hit(boxes_[static_cast<size_t>(i)], origin, dir, nearest);
      if (t >= 0 && t < nearest) nearest = t;
    }
    // With a reach of 1.2, a hit at 0.3 adds 0.75 and one close to 1.2 adds almost nothing.
    if (nearest < reach) hidden += 1 - nearest / reach;
  }
  return 1 - settings_.strength * hidden / static_cast<float>(hemisphere_.size());
}

}  // namespace engine
