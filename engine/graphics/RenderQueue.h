#pragma once
// Turns the mesh parts seen in one frame into instanced batches. Every part draws a unit mesh of
// its shape scaled per instance, so parts share a batch whenever shape, detail, texture and
// blending agree: every box of the store, whatever its size and colour, is one draw; colours,
// emission, lighting on or off and the texture window travel per instance. Opaque batches run
// near to far so hidden pixels are rejected early; transparent parts follow far to near. Parts
// outside the view are skipped, and round shapes small on screen drop sides. Static renderers
// are left to the static geometry.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PrimitiveDesc.h"

namespace engine {

class MeshRenderer;
class RenderRegistry;
class SceneNode;

/// Per-instance data as the vertex shader reads it.
struct InstanceData {
  /// Rows of the affine matrix from the unit mesh to the world (the part's size folded in).
  Vec4 modelRows[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  Vec4 colour{1};
  /// Emission in rgb; a is 1 for a lit surface and 0 for an unlit one.
  Vec4 emission{0, 0, 0, 1};
  /// Texture window: offset in xy, size in zw.
  Vec4 uvRect{0, 0, 1, 1};

  /// The model matrix as a 4x4 matrix.
  Mat4 Model() const;
  Vec3 Position() const { return {modelRows[0].w, modelRows[1].w, modelRows[2].w}; }
  static InstanceData Make(const Mat4& model, const Material& material);
};

/// What must be equal for parts to share a draw.
struct BatchKey {
  /// A unit mesh (see RenderQueue::UnitMesh).
  PrimitiveDesc mesh;
  /// Index into RenderQueue::textureName; 0 for none.
  uint32_t texture = 0;
  bool transparent = false;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const;
};

/// A run of instances drawn with one call.
struct DrawBatch {
  BatchKey key;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

class RenderQueue {
 public:
  /// Starts a frame seen through `viewProjection` from `cameraPosition`; with `cull` false
  /// nothing is skipped (icons).
  void Begin(const Mat4& viewProjection, const Vec3& cameraPosition, bool cull = true);
  /// Level of detail of round shapes, kept until changed: `pixelsPerUnit` is the size in pixels
  /// of one world unit at distance 1 (at any distance when orthographic), and sides are kept
  /// about `pixelsPerSide` long on screen. 0 draws every shape at its full detail.
  void SetDetail(float pixelsPerUnit, float pixelsPerSide, bool orthographic = false);
  /// Adds one part placed by `world` (node matrix times part matrix); false when culled.
  bool Add(const PrimitiveDesc& mesh, const Material& material, const Mat4& world);
  /// Adds every part of every live mesh renderer but the opaque parts of static ones (the static
  /// geometry draws those); with `opaqueOnly` transparent parts are left out (shadow casters).
  void AddRenderers(RenderRegistry& registry, bool opaqueOnly = false);
  /// Adds the parts of the live mesh renderers of `root` and its descendants, static or not;
  /// with `relativeTo` the matrices are taken relative to that node. With `includeInactive` the
  /// scene's state is ignored and only the nodes' own active flags and the components' enabled
  /// flags below `root` count.
  void AddSubtree(RenderRegistry& registry, const SceneNode& root, const SceneNode* relativeTo = nullptr,
                  bool includeInactive = false);
  /// Groups what was added into batches.
  void Finish();

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<DrawBatch>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& transparent() const { return transparent_; }
  /// The texture name of a batch key's texture index.
  const std::string& textureName(uint32_t id) const { return textures_[id]; }
  int added() const { return added_; }
  int culled() const { return culled_; }

  /// The unit mesh that draws `mesh` (normalised) once scaled by `scale`: boxes, cylinders,
  /// cones and spheres fill a unit cube, planes a unit square; a capsule keeps its proportions
  /// (its caps must stay round), rounded to steps of 1/32 of its longest side.
  static PrimitiveDesc UnitMesh(const PrimitiveDesc& mesh, Vec3& scale);
  /// World-space bounding sphere radius of a mesh placed by `world`.
  static float BoundingRadius(const PrimitiveDesc& mesh, const Mat4& world);
  /// Sides for a round mesh whose radius covers `radiusPixels` on screen: its own segments,
  /// halved while sides stay at least `pixelsPerSide` long, never below 6.
  static int DetailSegments(const PrimitiveDesc& mesh, float radiusPixels, float pixelsPerSide);

 private:
  struct Item {
    float distance;
    InstanceData data;
  };
  struct Bucket {
    BatchKey key;
    std::vector<Item> items;
  };
  struct Blended {
    uint32_t bucket;
    float distance;
    InstanceData data;
  };
  enum class Parts { All, Opaque, Transparent };
  uint32_t TextureId(const std::string& name);
  void AddParts(RenderRegistry& registry, const MeshRenderer& r, const Mat4& nodeMatrix, Parts which);

  Frustum frustum_;
  Vec3 camera_{0};
  bool cull_ = true;
  float pixelsPerUnit_ = 0;
  float pixelsPerSide_ = 0;
  bool orthographic_ = false;
  std::vector<std::pair<float, uint32_t>> order_;
  std::unordered_map<BatchKey, uint32_t, BatchKeyHash> bucketOf_;
  std::vector<Bucket> buckets_;
  std::vector<Blended> blended_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> opaque_;
  std::vector<DrawBatch> transparent_;
  std::vector<std::string> textures_{""};
  std::unordered_map<std::string, uint32_t> textureIds_;
  int added_ = 0;
  int culled_ = 0;
};

}  // namespace engine
