/*
 * Ties a shape on a scene node to the physics world and turns it into world-space boxes and
 * triangles. Enabling the component looks up PhysicsWorld and registers with it, setters then
 * report edits through ShapeChanged(), and disabling unregisters. bounds() and
 * AppendStaticGeometry() both start from the subclass's shape() and scale round shapes by the same
 * rules, so a change to one needs the same change in the other.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/app/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

Vec3 AxisOf(int direction) {
  Vec3 axis(0, 0, 0);
  axis[std::clamp(direction, 0, 2)] = 1;
  return axis;
}

// A closed, outward-wound capsule (a sphere when `a` == `b`) for static geometry.
void AppendCapsule(GeometryBuffer& out, const Vec3& a, const Vec3& b, float radius) {
  constexpr int kSlices = 8;
  constexpr int kStacks = 3;  // rings per half sphere, pole excluded
  Vec3 axis = b - a;
  const float length = glm::length(axis);
  axis = length > kEpsilon ? axis / length : Vec3(0, 1, 0);
  // The cross product shrinks to nothing when the axis is close to y, so a nearly vertical axis is
  // crossed with x instead.
  const Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0)))
                                            : glm::normalize(glm::cross(axis, Vec3(1, 0, 0)));
  const Vec3 other = glm::cross(axis, side);
  // Rings from the pole at `b` to the pole at `a`.
  std::vector<std::vector<Vec3>> rings;
  const float half = glm::pi<float>() * 0.5f;
  for (int i = 1; i <= kStacks; ++i) {
    // Latitudes run 60, 30 and 0 degrees for i = 1, 2, 3, so the last ring of this half is the
    // equator around `b`.
    const float lat = half - half * static_cast<float>(i) / kStacks;
    std::vector<Vec3> ring;
    for (int s = 0; s < kSlices; ++s) {
      const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSlices;
      const Vec3 dir = (side * std::cos(lon) + other * std::sin(lon)) * std::cos(lat) + axis * std::sin(lat);
      ring.push_back(b + dir * radius);
    }
    rings.push_back(ring);
  }
  // A sphere shares its equator; a capsule's two equators bound the cylinder.
  for (int i = length > kEpsilon ? 0 : 1; i < kStacks; ++i) {
    // A capsule starts at 0 degrees with a second equator around `a`, then -30 and -60, giving six
    // rings; a sphere skips the 0 and has five.
    const float lat = -half * static_cast<float>(i) / kStacks;
    std::vector<Vec3> ring;
    for (int s = 0; s < kSlices; ++s) {
      const float lon = glm::two_pi<float>() * static_cast<float>(s) / kSlices;
      const Vec3 dir = (side * std::cos(lon) + other * std::sin(lon)) * std::cos(lat) + axis * std::sin(lat);
      ring.push_back(a + dir * radius);
    }
    rings.push_back(ring);
  }
  const Vec3 top = b + axis * radius, bottom = a - axis * radius;
  const Vec3 middle = (a + b) * 0.5f;
  auto add = [&](const Vec3& p, const Vec3& q, const Vec3& r) {
    // Wind so the normal points away from the capsule's core segment.
    const Vec3 centroid = (p + q + r) / 3.0f;
    // The nearest point on the segment is the reference for "outward": beside the cylinder it is
    // level with the triangle, at the caps it is clamped to an end.
    const float t = std::clamp(glm::dot(centroid - a, axis), 0.0f, length);
    const Vec3 core = length > kEpsilon ? a + axis * t : middle;
    if (glm::dot(glm::cross(q - p, r - p), centroid - core) >= 0)
      out.AddTriangle(p, q, r);
    else
      out.AddTriangle(p, r, q);
  };
  for (int s = 0; s < kSlices; ++s) {
    // The last slice wraps round to the first, which closes the surface.
    const int n = (s + 1) % kSlices;
    add(top, rings.front()[s], rings.front()[n]);
    add(bottom, rings.back()[n], rings.back()[s]);
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
      add(rings[i][s], rings[i + 1][s], rings[i + 1][n]);
      add(rings[i][s], rings[i + 1][n], rings[i][n]);
    }
  }
}

}  // namespace

Collider::~Collider() {
  // No code of this class sets entry_, only its friend PhysicsWorld can; without an entry there is
  // nothing to take out of the world.
  if (world_ && entry_) world_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Edits made before the collider is registered are only stored; the world is told nothing until
  // there is an entry to update.
  if (world_ && entry_) world_->ColliderChanged(*this);
}

int Collider::layer() const {
  return node().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own node and goes up to the root. A disabled body is
  // passed over, so an enabled one further up can still claim the collider.
  for (const SceneNode* n = &node(); n; n = n->parent())
    for (size_t i = 0; i < n->componentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(n->component(i)); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  world_ = &engine().RequireService<PhysicsWorld>();
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->ColliderDestroyed(*this);
}

Bounds Collider::bounds() const {
  const ColliderShape s = shape();
  const SceneNode& n = node();
  const Vec3 scale = n.lossyScale();
  // The signed scale places the centre, so mirroring moves an offset shape to the other side,
  // while the absolute scale keeps its size positive.
  const Vec3 sc = glm::abs(scale);
  // A character's capsule ignores the node's rotation, for its centre offset too, just as
  // CharacterController::Move() computes its start.
  const bool upright = dynamic_cast<const CharacterController*>(this) != nullptr;
  const Quat rot = upright ? Quat(1, 0, 0, 0) : n.rotation();
  const Vec3 center = n.position() + rot * (s.center * scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const glm::mat3 r = glm::mat3_cast(rot);
      const Vec3 half = glm::abs(s.size * sc) * 0.5f;
      Vec3 extents(0, 0, 0);
      // Each rotated box axis adds its absolute reach along x, y and z. A cube of half size 1
      // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z, and still 1 along
      // y.
      for (int col = 0; col < 3; ++col) extents += glm::abs(r[col]) * half[col];
      return {center, extents};
    }
    case ColliderShape::Kind::Sphere: {
      const float r = std::abs(s.radius) * std::max(sc.x, std::max(sc.y, sc.z));
      return {center, Vec3(r)};
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float r = std::abs(s.radius) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      // The height includes both caps, so the radius comes off each half: height 2 and radius 0.5
      // at scale 1 leave 0.5. Scaling only x by 2 makes the radius 1 and leaves 0, a sphere.
      const float halfSegment = std::max(std::abs(s.height) * sc[axis] * 0.5f - r, 0.0f);
      const Vec3 along = glm::abs(rot * AxisOf(axis)) * halfSegment;
      return {center, along + Vec3(r)};
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.vertices || !s.indices || s.indices->empty()) return {n.position(), Vec3(0)};
      const Mat4& toWorld = n.localToWorld();
      // Seeded with the first indexed vertex, because growing from an empty box at the origin
      // would wrongly include the origin. Vertices that no index uses do not count.
      Bounds b{Vec3(toWorld * Vec4((*s.vertices)[static_cast<size_t>(s.indices->front())], 1)), Vec3(0)};
      for (int i : *s.indices) b.Encapsulate(Vec3(toWorld * Vec4((*s.vertices)[static_cast<size_t>(i)], 1)));
      return b;
    }
  }
  return {center, Vec3(0)};
}

bool Collider::ContributesStaticGeometry() const {
  if (!isActiveAndEnabled() || isTrigger_) return false;
  const Rigidbody* rb = attachedRigidbody();
  // A kinematic body is not simulated, so its colliders count as static like those without a body.
  return !rb || rb->isKinematic();
}

void Collider::AppendStaticGeometry(GeometryBuffer& out) const {
  const ColliderShape s = shape();
  const SceneNode& n = node();
  const Mat4& toWorld = n.localToWorld();
  const Vec3 sc = glm::abs(n.lossyScale());
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      out.AddBox(toWorld, s.center, s.size);
      break;
    case ColliderShape::Kind::Sphere: {
      const Vec3 c = n.TransformPoint(s.center);
      const size_t first = out.triangleCount();
      // Built from a world-space centre and one radius, not through the matrix, so uneven scale
      // gives a sphere of the largest axis, as in bounds().
      AppendCapsule(out, c, c, std::abs(s.radius) * std::max(sc.x, std::max(sc.y, sc.z)));
      // Closed: the navigation bake fills it instead of leaving a walkable hollow inside.
      out.MarkSolid(first);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float r = std::abs(s.radius) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float halfSegment = std::max(std::abs(s.height) * sc[axis] * 0.5f - r, 0.0f);
      const Vec3 c = n.TransformPoint(s.center);
      // Unlike in bounds() the direction keeps its sign, since it places the two ends of the
      // segment and not a symmetric extent.
      const Vec3 along = n.rotation() * AxisOf(axis) * halfSegment;
      const size_t first = out.triangleCount();
      AppendCapsule(out, c - along, c + along, r);
      out.MarkSolid(first);
      break;
    }
    case ColliderShape::Kind::Mesh:
      if (!s.vertices || !s.indices) break;
      // Stops before an incomplete triple: seven indices give two triangles and the seventh is
      // ignored.
      for (size_t i = 0; i + 2 < s.indices->size(); i += 3) {
        auto world = [&](size_t k) {
          return Vec3(toWorld * Vec4((*s.vertices)[static_cast<size_t>((*s.indices)[k])], 1));
        };
        out.AddTriangle(world(i), world(i + 1), world(i + 2));
      }
      break;
  }
}

}  // namespace engine
