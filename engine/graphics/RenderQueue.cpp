/*
 * Sorts a frame's parts into buckets keyed by unit mesh, texture and blending, then flattens them
 * into one instance array and lists of draws that index into it. A frame runs Begin, then the Add
 * calls (directly or through AddRenderers and AddSubtree), then Finish, which fills the batch
 * lists. Buckets and texture ids outlive the frame, so a scene that repeats its shapes reuses
 * their memory. SetDetail affects only the parts added after it.
 */
#include "engine/graphics/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {
// Sizes that animate would otherwise leave a bucket behind for every size they pass through.
constexpr size_t kMaxIdleBuckets = 2048;
// Capsule proportions are rounded to this many steps of the longest side.
constexpr float kCapsuleSteps = 32;

Vec4 ToVec4(const Colour& c) {
  return {c.r, c.g, c.b, c.a};
}

// Active by its own flags from `root` down, whatever the scene's state (icon models live in a
// scene that never runs).
bool ActiveBelow(const SceneNode& node, const SceneNode& root) {
  // The walk stops at `root`, so an inactive parent above it does not count. A node that is not
  // below `root` is judged by all its ancestors.
  for (const SceneNode* n = &node; n; n = n->parent()) {
    if (!n->activeSelf()) return false;
    if (n == &root) return true;
  }
  return true;
}
}  // namespace

Mat4 InstanceData::Model() const {
  return glm::transpose(Mat4(modelRows[0], modelRows[1], modelRows[2], Vec4(0, 0, 0, 1)));
}

InstanceData InstanceData::Make(const Mat4& model, const Material& material) {
  InstanceData d;
  const Mat4 rows = glm::transpose(model);
  for (int i = 0; i < 3; ++i) d.modelRows[i] = rows[i];
  d.colour = ToVec4(material.baseColour);
  d.emission = Vec4(material.emission.r, material.emission.g, material.emission.b, material.unlit ? 0.0f : 1.0f);
  d.uvRect = material.uvRect;
  return d;
}

size_t BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = PrimitiveDescHash()(k.mesh);
  h ^= static_cast<size_t>(k.texture) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ (static_cast<size_t>(k.transparent) << 1);
}

PrimitiveDesc RenderQueue::UnitMesh(const PrimitiveDesc& mesh, Vec3& scale) {
  PrimitiveDesc unit = mesh;
  switch (mesh.shape) {
    case PrimitiveShape::Plane:
      unit.size = {1, 0, 1};
      scale = {mesh.size.x, 1, mesh.size.z};
      break;
    case PrimitiveShape::Capsule: {
      const float longest = std::max({mesh.size.x, mesh.size.y, mesh.size.z});
      // Rounding lets capsules of nearly equal proportions share a batch, and the minimum of one
      // step keeps the division below from hitting zero. The scale makes up for the rounding: size
      // (0.5, 1.9, 0.5) gives the unit (0.25, 1, 0.25) and the scale (2, 1.9, 2).
      for (int i = 0; i < 3; ++i)
        unit.size[i] = std::max(std::round(mesh.size[i] / longest * kCapsuleSteps), 1.0f) / kCapsuleSteps;
      scale = mesh.size / unit.size;
      break;
    }
    default:
      unit.size = {1, 1, 1};
      scale = mesh.size;
      break;
  }
  return unit;
}

float RenderQueue::BoundingRadius(const PrimitiveDesc& mesh, const Mat4& world) {
  const Vec3 half = mesh.size * 0.5f;
  const Vec3 a = Vec3(world[0]) * half.x, b = Vec3(world[1]) * half.y, c = Vec3(world[2]) * half.z;
  // The farthest corner of the placed box: tight for long thin parts (a wall is not a ball).
  float farthest = 0;
  // Four corners are enough, since the other four are their negatives and lie equally far out.
  for (const Vec3& corner : {a + b + c, a + b - c, a - b + c, a - b - c})
    farthest = std::max(farthest, glm::dot(corner, corner));
  return std::sqrt(farthest);
}

// The count wanted is the circumference in pixels over `pixelsPerSide`. With 32 segments, a radius
// of 20 pixels and sides of 8, about 15.7 are wanted, so 32 halves to 16 and stops there. At a
// radius of 5 only 3.9 are wanted: halving stops at 8 and the last step takes it to 6. Meshes with
// 6 sides or fewer keep them.
int RenderQueue::DetailSegments(const PrimitiveDesc& mesh, float radiusPixels, float pixelsPerSide) {
  if (mesh.shape == PrimitiveShape::Box || mesh.shape == PrimitiveShape::Plane || !(pixelsPerSide > 0))
    return mesh.segments;
  const float wanted = 6.2831853f * std::max(radiusPixels, 0.0f) / pixelsPerSide;
  int s = mesh.segments;
  // Halve while the halved count still covers the circle's length in pixels, down to 6 sides.
  for (int half = s / 2; half >= 6 && wanted <= static_cast<float>(half); half = s / 2) s = half;
  if (s > 6 && wanted <= 6) s = 6;
  return s;
}

void RenderQueue::SetDetail(float pixelsPerUnit, float pixelsPerSide, bool orthographic) {
  pixelsPerUnit_ = std::max(pixelsPerUnit, 0.0f);
  pixelsPerSide_ = std::max(pixelsPerSide, 0.0f);
  orthographic_ = orthographic;
}

void RenderQueue::Begin(const Mat4& viewProjection, const Vec3& cameraPosition, bool cull) {
  frustum_ = Frustum::FromViewProjection(viewProjection);
  camera_ = cameraPosition;
  cull_ = cull;
  // Both go together because bucketOf_ holds indices into buckets_; blended_ holds such indices
  // too and is emptied below.
  if (bucketOf_.size() > kMaxIdleBuckets) {
    bucketOf_.clear();
    buckets_.clear();
  }
  for (auto& b : buckets_) b.items.clear();
  blended_.clear();
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  added_ = culled_ = 0;
}

// New ids start at 1, because textures_ begins with an empty name at 0. They are kept across
// frames, as the keys of surviving buckets refer to them.
uint32_t RenderQueue::TextureId(const std::string& name) {
  if (name.empty()) return 0;
  auto [it, inserted] = textureIds_.try_emplace(name, static_cast<uint32_t>(textures_.size()));
  if (inserted) textures_.push_back(name);
  return it->second;
}

bool RenderQueue::Add(const PrimitiveDesc& rawMesh, const Material& material, const Mat4& world) {
  PrimitiveDesc mesh = rawMesh.Normalised();
  const Vec3 centre(world[3]);
  if (cull_ && !frustum_.IntersectsSphere(centre, BoundingRadius(mesh, world))) {
    ++culled_;
    return false;
  }
  const float distance = glm::length(centre - camera_);
  if (pixelsPerUnit_ > 0 && pixelsPerSide_ > 0 && mesh.shape != PrimitiveShape::Box &&
      mesh.shape != PrimitiveShape::Plane) {
    const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[2]))});
    const float radius = std::max(mesh.size.x, mesh.size.z) * 0.5f * scale;
    // Size on screen falls with distance in perspective only; the floor of 0.001 keeps the
    // division finite when the camera sits at the part's centre.
    const float pixels = radius * pixelsPerUnit_ / (orthographic_ ? 1.0f : std::max(distance, 1e-3f));
    mesh.segments = DetailSegments(mesh, pixels, pixelsPerSide_);
  }
  Vec3 scale(1);
  // Detail must be settled before this, since the segments go into the unit mesh and so into the
  // batch key.
  const PrimitiveDesc unit = UnitMesh(mesh, scale);
  BatchKey key{unit, TextureId(material.texture), material.transparent};
  auto [it, inserted] = bucketOf_.try_emplace(key, static_cast<uint32_t>(buckets_.size()));
  if (inserted) buckets_.push_back({key, {}});
  Mat4 model = world;
  // Scales the three axis columns only, so the size applies before the part's placement and its
  // position stays put.
  for (int i = 0; i < 3; ++i) model[i] *= scale[i];
  const InstanceData data = InstanceData::Make(model, material);
  // A transparent part uses its bucket only for the key; the bucket's item list stays empty, so
  // Finish makes no opaque batch from it.
  if (material.transparent)
    blended_.push_back({it->second, distance, data});
  else
    buckets_[it->second].items.push_back({distance, data});
  ++added_;
  return true;
}

void RenderQueue::AddParts(RenderRegistry& registry, const MeshRenderer& r, const Mat4& nodeMatrix, Parts which) {
  for (size_t i = 0; i < r.partCount(); ++i) {
    const MeshPart& part = r.part(i);
    const Material& material = registry.MaterialOf(part);
    if ((which == Parts::Opaque && material.transparent) || (which == Parts::Transparent && !material.transparent))
      continue;
    Add(part.mesh(), material, nodeMatrix * part.LocalMatrix());
  }
}

void RenderQueue::AddRenderers(RenderRegistry& registry, bool opaqueOnly) {
  for (const MeshRenderer* r : registry.renderers())
    AddParts(registry, *r, r->node().localToWorld(), opaqueOnly ? Parts::Opaque : Parts::All);
  // The static geometry holds only opaque parts; blended ones are sorted with the rest.
  if (!opaqueOnly)
    for (const MeshRenderer* r : registry.staticRenderers())
      AddParts(registry, *r, r->node().localToWorld(), Parts::Transparent);
}

void RenderQueue::AddSubtree(RenderRegistry& registry, const SceneNode& root, const SceneNode* relativeTo,
                             bool includeInactive) {
  const Mat4 base = relativeTo ? relativeTo->worldToLocal() : Mat4(1);
  for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(includeInactive)) {
    if (includeInactive ? (!r->enabled() || !ActiveBelow(r->node(), root)) : !r->isActiveAndEnabled()) continue;
    AddParts(registry, *r, base * r->node().localToWorld(), Parts::All);
  }
}

// Call it once per Begin, because instances and batches are appended to what is there. Opaque
// instances come first in the array, the blended ones after them.
void RenderQueue::Finish() {
  const auto nearer = [](const Item& a, const Item& b) { return a.distance < b.distance; };
  order_.clear();
  for (uint32_t i = 0; i < buckets_.size(); ++i) {
    auto& items = buckets_[i].items;
    if (items.empty()) continue;
    std::sort(items.begin(), items.end(), nearer);
    order_.emplace_back(items.front().distance, i);
  }
  std::sort(order_.begin(), order_.end());
  for (const auto& [distance, index] : order_) {
    const Bucket& b = buckets_[index];
    opaque_.push_back({b.key, static_cast<uint32_t>(instances_.size()), static_cast<uint32_t>(b.items.size())});
    for (const Item& item : b.items) instances_.push_back(item.data);
  }
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  // Meshes A, A, B, A from far to near give three batches: A twice, then B, then A. Joining the
  // last A to the first would break the blending order.
  for (const auto& item : blended_) {
    // Neighbours in the far-to-near order that share a mesh still go in one call.
    if (!transparent_.empty() && transparent_.back().key == buckets_[item.bucket].key) {
      ++transparent_.back().instanceCount;
    } else {
      transparent_.push_back({buckets_[item.bucket].key, static_cast<uint32_t>(instances_.size()), 1});
    }
    instances_.push_back(item.data);
  }
}

}  // namespace engine
