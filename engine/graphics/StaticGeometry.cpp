/*
 * Merges the opaque parts of static renderers into one world-space vertex and index array, with
 * one batch per texture and an openness value baked into each vertex. Refresh decides whether a
 * rebuild is due and Build does it, but leaves the colours unset. UpdateMaterials must therefore
 * run after a rebuild; later calls rewrite only the parts whose colour or emission changed. parts_
 * links the two by recording which vertices belong to which part.
 */
#include "engine/graphics/StaticGeometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/graphics/AmbientOcclusionBaker.h"
#include "engine/graphics/MeshLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

// Flat parts still occlude as a thin slab.
constexpr float kMinOccluderThickness = 0.02f;

// Boxes and planes are cut into cells because openness is stored per vertex and needs points
// across a large face to show up there. A plane gets at least its own segments and at most 256
// cells along a side.
MeshData PartMesh(const PrimitiveDesc& desc) {
  if (desc.shape == PrimitiveShape::Box) return MeshLibrary::TessellatedBox(desc.size, StaticGeometry::kCellSize);
  if (desc.shape == PrimitiveShape::Plane) {
    const float longest = std::max(desc.size.x, desc.size.z);
    const int cells = std::clamp(static_cast<int>(std::ceil(longest / StaticGeometry::kCellSize)), desc.segments, 256);
    return MeshLibrary::Plane(desc.size.x, desc.size.z, cells);
  }
  return MeshLibrary::Build(desc);
}

Vec4 Rgba(const Colour& c) {
  return {c.r, c.g, c.b, c.a};
}

Vec4 EmissionOf(const Material& m) {
  return {m.emission.r, m.emission.g, m.emission.b, m.unlit ? 0.0f : 1.0f};
}

}  // namespace

// Matrices are compared exactly, so the smallest move of one static node makes Refresh rebuild
// everything.
bool StaticGeometry::Moved() const {
  return std::any_of(placed_.begin(), placed_.end(),
                     [](const Placed& p) { return p.renderer->node().localToWorld() != p.matrix; });
}

bool StaticGeometry::Refresh(RenderRegistry& registry) {
  // The version catches renderers that came or went; nodes are compared only when it is unchanged.
  if (registry.staticVersion() == builtFrom_ && !Moved()) return false;
  Build(registry);
  builtFrom_ = registry.staticVersion();
  return true;
}

void StaticGeometry::Build(RenderRegistry& registry) {
  const auto start = std::chrono::steady_clock::now();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  parts_.clear();
  placed_.clear();
  ++version_;

  // A part's mesh waits here until all occluders are known. `part` is its index in parts_, which
  // keeps the order of the walk while this list is sorted by texture.
  struct Pending {
    MeshData mesh;
    Mat4 world;
    std::string texture;
    Vec4 uvRect;
    size_t part;
  };
  std::vector<Pending> pending;
  AmbientOcclusionBaker baker;
  for (const MeshRenderer* r : registry.staticRenderers()) {
    const Mat4& nodeMatrix = r->node().localToWorld();
    placed_.push_back({r, nodeMatrix});
    for (size_t i = 0; i < r->partCount(); ++i) {
      const MeshPart& part = r->part(i);
      const Material& material = registry.MaterialOf(part);
      if (material.transparent) continue;  // blended parts are sorted with the others each frame
      const PrimitiveDesc desc = part.mesh();
      const Mat4 world = nodeMatrix * part.LocalMatrix();
      Mat4 cube = world;
      // Folds the part's size into the axes, so a unit cube becomes its box; a size of 0 along one
      // axis counts as 0.02.
      for (int a = 0; a < 3; ++a) cube[a] *= std::max(desc.size[a], kMinOccluderThickness);
      baker.AddOccluder(cube, static_cast<int>(parts_.size()));
      pending.push_back({PartMesh(desc), world, material.texture, material.uvRect, parts_.size()});
      parts_.push_back({r, i});
    }
  }
  // Must come after the last AddOccluder and before the first Openness, so every vertex is
  // measured against all the parts.
  baker.Prepare();

  // Parts of one texture go together so each texture is one draw.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.texture < b.texture; });
  for (const Pending& p : pending) {
    Part& part = parts_[p.part];
    part.firstVertex = static_cast<uint32_t>(vertices_.size());
    part.vertexCount = static_cast<uint32_t>(p.mesh.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.world)));
    for (const MeshVertex& v : p.mesh.vertices) {
      StaticVertex s;
      s.position = Vec3(p.world * Vec4(v.position, 1));
      const Vec3 n = normalMatrix * v.normal;
      // A normal that collapses to almost zero cannot be normalised, so it points up instead.
      s.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
      // Batches mix materials, so the texture window is applied here: offset 0.5 and width 0.25
      // turn a u of 0.5 into 0.625.
      s.uv = Vec2(p.uvRect) + v.uv * Vec2(p.uvRect.z, p.uvRect.w);
      s.openness = baker.Openness(s.position, s.normal, static_cast<int>(p.part));
      vertices_.push_back(s);
    }
    if (batches_.empty() || batches_.back().texture != p.texture)
      batches_.push_back({p.texture, static_cast<uint32_t>(indices_.size()), 0});
    // Each mesh counts its vertices from 0, so its indices are shifted to where its vertices start
    // in the shared array.
    for (uint32_t index : p.mesh.indices) indices_.push_back(part.firstVertex + index);
    batches_.back().indexCount += static_cast<uint32_t>(p.mesh.indices.size());
  }
  // Colours are written by UpdateMaterials; marking them stale makes the first call write all.
  for (Part& part : parts_) part.colour = Vec4(-1);
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  LogInfo("static geometry: {} parts, {} vertices, {} occluders, built in {:.1f} ms", parts_.size(), vertices_.size(),
          baker.occluderCount(), buildMs_);
}

// Returns one range that spans every changed part, including unchanged vertices in between:
// changes to vertices 0 to 23 and 100 to 123 give a start of 0 and a count of 124. With no change
// `lo` stays above `hi` and a default Range comes back.
StaticGeometry::Range StaticGeometry::UpdateMaterials(RenderRegistry& registry) {
  uint32_t lo = ~0u, hi = 0;
  for (Part& part : parts_) {
    if (part.index >= part.renderer->partCount()) continue;  // parts dropped while live
    const Material& material = registry.MaterialOf(part.renderer->part(part.index));
    const Vec4 colour = Rgba(material.baseColour), emission = EmissionOf(material);
    if (colour == part.colour && emission == part.emission) continue;
    part.colour = colour;
    part.emission = emission;
    for (uint32_t v = part.firstVertex; v < part.firstVertex + part.vertexCount; ++v) {
      vertices_[v].colour = colour;
      vertices_[v].emission = emission;
    }
    lo = std::min(lo, part.firstVertex);
    hi = std::max(hi, part.firstVertex + part.vertexCount);
  }
  return lo < hi ? Range{lo, hi - lo} : Range{};
}

}  // namespace engine
