/*
 * Turns triangles into tile-cache layers with Recast. Prepare drops unusable triangles and parts
 * solids from open surfaces; Rasterize voxelizes both into one field over the whole world, which
 * is filtered, compacted and sorted by Classify into world, islands and tops to remove. Each tile
 * then copies its window of the filtered field, compacts it again, takes over the class of its
 * spans and is stored as layers. World and tiles must share base height and cell sizes, because
 * their spans are matched by column and height.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Layers are a few kilobytes and live in memory only: plain copies are fine.
class PassThroughCompressor final : public dtTileCacheCompressor {
 public:
  // dtBuildTileCacheLayer sizes its buffer by this answer, and a plain copy needs exactly the
  // input size.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int capacity,
                    int* compressedSize) override {
    if (bufferSize > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int capacity, int* bufferSize) override {
    if (compressedSize > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Passes Recast's errors and warnings to the engine log and drops its progress messages; timing is
// off.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    const std::string_view text(message, static_cast<size_t>(std::max(length, 0)));
    if (category == RC_LOG_ERROR)
      LogError("navigation bake: {}", text);
    else if (category == RC_LOG_WARNING)
      LogWarning("navigation bake: {}", text);
  }
};

// Recast objects must be released by Recast's own free functions, not by delete. The owning
// pointers built on these deleters do so on early returns too.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, HeightfieldDeleter>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;
using LayerSetPtr = std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter>;

// Triangles ready for Recast: open surfaces, and solids sorted by their top.
struct Prepared {
  struct Solid {
    std::vector<int> triangles;
    float bmin[3];
    float bmax[3];
  };
  // All source vertices as x, y, z, bad ones included, so the source's vertex indices stay valid.
  std::vector<float> verts;
  std::vector<int> tris;
  // One area per kept triangle; RC_NULL_AREA where nothing may walk.
  std::vector<unsigned char> areas;
  std::vector<float> bounds;  // per triangle: min x, min z, max x, max z
  std::vector<int> surfaces;
  std::vector<Solid> solids;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
};

// Returns false when no usable triangle is left. Solids and walkable flags come in the source's
// triangle numbering, while everything in `out` uses the numbering of the kept triangles; remap
// leads from one to the other.
bool Prepare(const GeometryBuffer& g, const NavVoxelParams& vp, BuildContext& ctx, Prepared& out) {
  const int vertexCount = static_cast<int>(g.vertices.size());
  out.verts.reserve(g.vertices.size() * 3);
  for (const Vec3& v : g.vertices) {
    out.verts.push_back(v.x);
    out.verts.push_back(v.y);
    out.verts.push_back(v.z);
  }
  const size_t triangleCount = g.triangleCount();
  // With the middle one of three triangles dropped, this holds 0, -1, 1.
  std::vector<int> remap(triangleCount, -1);  // source triangle -> kept triangle
  int skipped = 0;
  for (size_t t = 0; t < triangleCount; ++t) {
    const int* idx = &g.indices[t * 3];
    bool ok = true;
    // The index is checked before it is used to read a vertex.
    for (int k = 0; k < 3; ++k) ok = ok && idx[k] >= 0 && idx[k] < vertexCount && Finite(g.vertices[idx[k]]);
    if (!ok) {
      ++skipped;
      continue;
    }
    remap[t] = static_cast<int>(out.tris.size() / 3);
    out.tris.insert(out.tris.end(), idx, idx + 3);
  }
  if (skipped) LogWarning("navigation bake: {} triangles with bad indices or coordinates were skipped", skipped);
  const int nt = static_cast<int>(out.tris.size() / 3);
  if (nt == 0) return false;

  // rcMarkWalkableTriangles writes only the triangles that are flat enough, so the steep ones need
  // their null area beforehand.
  out.areas.assign(static_cast<size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, vp.slope, out.verts.data(), vertexCount, out.tris.data(), nt, out.areas.data());
  // Flags can only take walkability away: they never make a steep triangle walkable, and a
  // triangle without a flag keeps what its slope decided.
  for (size_t t = 0; t < triangleCount; ++t)
    if (remap[t] >= 0 && t < g.walkable.size() && !g.walkable[t])
      out.areas[static_cast<size_t>(remap[t])] = RC_NULL_AREA;

  out.bounds.resize(static_cast<size_t>(nt) * 4);
  bool first = true;
  for (int t = 0; t < nt; ++t) {
    float* b = &out.bounds[static_cast<size_t>(t) * 4];
    b[0] = b[1] = 1e30f;
    b[2] = b[3] = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &out.verts[static_cast<size_t>(out.tris[static_cast<size_t>(t) * 3 + k]) * 3];
      b[0] = std::min(b[0], v[0]);
      b[1] = std::min(b[1], v[2]);
      b[2] = std::max(b[2], v[0]);
      b[3] = std::max(b[3], v[2]);
      for (int a = 0; a < 3; ++a) {
        out.bmin[a] = first ? v[a] : std::min(out.bmin[a], v[a]);
        out.bmax[a] = first ? v[a] : std::max(out.bmax[a], v[a]);
      }
      first = false;
    }
  }

  // A triangle belongs to the first solid that lists it, so overlapping ranges do not take it
  // twice. A solid left without triangles is dropped.
  std::vector<unsigned char> inSolid(static_cast<size_t>(nt), 0);
  for (const GeometryBuffer::Solid& s : g.solids) {
    Prepared::Solid solid;
    for (int t = s.firstTriangle; t < s.firstTriangle + s.triangleCount; ++t) {
      if (t < 0 || static_cast<size_t>(t) >= triangleCount || remap[static_cast<size_t>(t)] < 0) continue;
      const int kept = remap[static_cast<size_t>(t)];
      if (inSolid[static_cast<size_t>(kept)]) continue;
      inSolid[static_cast<size_t>(kept)] = 1;
      solid.triangles.push_back(kept);
    }
    if (solid.triangles.empty()) continue;
    for (size_t i = 0; i < solid.triangles.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        const float* v = &out.verts[static_cast<size_t>(out.tris[static_cast<size_t>(solid.triangles[i]) * 3 + k]) * 3];
        for (int a = 0; a < 3; ++a) {
          solid.bmin[a] = (i == 0 && k == 0) ? v[a] : std::min(solid.bmin[a], v[a]);
          solid.bmax[a] = (i == 0 && k == 0) ? v[a] : std::max(solid.bmax[a], v[a]);
        }
      }
    out.solids.push_back(std::move(solid));
  }
  // A span merged onto a higher one takes the higher one's area only when the lower is added
  // first, so solids go in from the lowest top up.
  std::stable_sort(out.solids.begin(), out.solids.end(),
                   [](const Prepared::Solid& a, const Prepared::Solid& b) { return a.bmax[1] < b.bmax[1]; });
  // Has to follow the solids: what none of them claimed is an open surface.
  for (int t = 0; t < nt; ++t)
    if (!inSolid[static_cast<size_t>(t)]) out.surfaces.push_back(t);
  return true;
}

// Takes the number of a kept triangle, not of a source one. The pointer is valid as long as verts
// does not change.
const float* Vertex(const Prepared& p, int triangle, int corner) {
  return &p.verts[static_cast<size_t>(p.tris[static_cast<size_t>(triangle) * 3 + static_cast<size_t>(corner)]) * 3];
}

// Fills a solid between its lowest and highest surface in every column, so nothing walkable is
// left inside or under it.
bool FillSolid(BuildContext& ctx, rcHeightfield& hf, const Prepared& p, const Prepared::Solid& s, int climb) {
  // World coordinates become cell columns: in a field starting at 0 with cells of 0.1, a solid
  // from 0.25 to 0.57 covers columns 2 to 5, so it is 4 wide. Parts beyond the field are cut off.
  const float ics = 1.0f / hf.cs;
  const int x0 = std::max(0, static_cast<int>(std::floor((s.bmin[0] - hf.bmin[0]) * ics)));
  const int z0 = std::max(0, static_cast<int>(std::floor((s.bmin[2] - hf.bmin[2]) * ics)));
  const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((s.bmax[0] - hf.bmin[0]) * ics)));
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((s.bmax[2] - hf.bmin[2]) * ics)));
  // The solid lies outside the field, which is no failure.
  if (x0 > x1 || z0 > z1) return true;
  const int sw = x1 - x0 + 1;
  const int sh = z1 - z0 + 1;
  // The scratch field covers only the solid's columns but keeps the base, top and cell sizes of
  // `hf`, so its span heights can be added there without conversion.
  const float bmin[3] = {hf.bmin[0] + static_cast<float>(x0) * hf.cs, hf.bmin[1],
                         hf.bmin[2] + static_cast<float>(z0) * hf.cs};
  const float bmax[3] = {bmin[0] + static_cast<float>(sw) * hf.cs, hf.bmax[1],
                         bmin[2] + static_cast<float>(sh) * hf.cs};
  HeightfieldPtr scratch(rcAllocHeightfield());
  if (!scratch || !rcCreateHeightfield(&ctx, *scratch, sw, sh, bmin, bmax, hf.cs, hf.ch)) return false;
  for (int t : s.triangles)
    if (!rcRasterizeTriangle(&ctx, Vertex(p, t, 0), Vertex(p, t, 1), Vertex(p, t, 2), p.areas[static_cast<size_t>(t)],
                             *scratch, climb))
      return false;
  // Each column becomes one span from the lowest bottom to the highest top, with the area of the
  // highest. A box with a bottom at voxels 0 to 1 and a lid at 9 to 10 becomes 0 to 10; added as
  // two spans it would keep a hollow of 8 voxels.
  for (int z = 0; z < sh; ++z)
    for (int x = 0; x < sw; ++x) {
      const rcSpan* span = scratch->spans[x + z * sw];
      if (!span) continue;
      const unsigned short lo = static_cast<unsigned short>(span->smin);
      while (span->next) span = span->next;
      if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, lo, static_cast<unsigned short>(span->smax),
                     static_cast<unsigned char>(span->area), climb))
        return false;
    }
  return true;
}

// Open surfaces go in first, then solids in the order Prepare gave them. Whatever lies wholly
// outside the field in x or z is skipped.
bool Rasterize(BuildContext& ctx, rcHeightfield& hf, const Prepared& p, int climb) {
  for (int t : p.surfaces) {
    const float* b = &p.bounds[static_cast<size_t>(t) * 4];
    if (b[2] < hf.bmin[0] || b[0] > hf.bmax[0] || b[3] < hf.bmin[2] || b[1] > hf.bmax[2]) continue;
    if (!rcRasterizeTriangle(&ctx, Vertex(p, t, 0), Vertex(p, t, 1), Vertex(p, t, 2), p.areas[static_cast<size_t>(t)],
                             hf, climb))
      return false;
  }
  for (const Prepared::Solid& s : p.solids) {
    if (s.bmax[0] < hf.bmin[0] || s.bmin[0] > hf.bmax[0] || s.bmax[2] < hf.bmin[2] || s.bmin[2] > hf.bmax[2]) continue;
    if (!FillSolid(ctx, hf, p, s, climb)) return false;
  }
  return true;
}

// Compacts a filtered heightfield; `tall` gets, per walkable span, whether the solid under it is
// higher than a step (the top of furniture or a wall rather than a floor).
CompactPtr Compact(BuildContext& ctx, rcHeightfield& hf, const NavVoxelParams& vp, std::vector<unsigned char>* tall) {
  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, vp.walkableHeight, vp.walkableClimb, hf, *chf)) return nullptr;
  if (tall) {
    // Runs parallel to the compact spans, which hold the walkable spans column by column in this
    // same order. It is filled from `hf` because a compact span no longer knows its bottom. With a
    // climb of 4 voxels, a span 4 high is still floor and one 5 high is tall.
    tall->assign(static_cast<size_t>(chf->spanCount), 0);
    size_t i = 0;
    for (int z = 0; z < hf.height; ++z)
      for (int x = 0; x < hf.width; ++x)
        for (const rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next)
          if (s->area != RC_NULL_AREA && i < tall->size())
            (*tall)[i++] = static_cast<int>(s->smax) - static_cast<int>(s->smin) > vp.walkableClimb ? 1 : 0;
  }
  // Erosion clears areas but removes no spans, so indices into `tall` stay valid. It also eats
  // into the ground at the edge of the field, which is why fields are built with a border.
  if (!rcErodeWalkableArea(&ctx, vp.walkableRadius, *chf)) return nullptr;
  return chf;
}

// What becomes of a span in its tile: it keeps its area, gets the island area or stops being
// walkable.
enum SpanClass : unsigned char { kKept = 0, kIsland = 1, kRemoved = 2 };

// Splits the walkable spans into connected areas; the areas holding a seed (or the largest one)
// are the world, the rest are removed when they are all tops of solids, else marked as islands.
std::vector<unsigned char> Classify(const rcCompactHeightfield& chf, const std::vector<unsigned char>& tall,
                                    const NavMeshBuildSettings& settings, NavBake& bake) {
  const int w = chf.width;
  const int h = chf.height;
  // The component of each span; -1 stays on spans that are not walkable.
  std::vector<int> component(static_cast<size_t>(chf.spanCount), -1);
  // allTall survives only while every span is tall, so a single floor span makes the area an
  // island instead of a removed top.
  struct Component {
    int spans = 0;
    bool allTall = true;
    bool seeded = false;
  };
  std::vector<Component> components;
  struct Item {
    int x, z, i;
  };
  std::vector<Item> stack;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      const rcCompactCell& c = chf.cells[x + z * w];
      for (int i = static_cast<int>(c.index), end = static_cast<int>(c.index + c.count); i < end; ++i) {
        if (chf.areas[i] == RC_NULL_AREA || component[static_cast<size_t>(i)] >= 0) continue;
        const int id = static_cast<int>(components.size());
        components.push_back({});
        // Spans are labelled when pushed, not when popped, so one reached from several neighbours
        // enters the stack only once.
        component[static_cast<size_t>(i)] = id;
        stack.push_back({x, z, i});
        while (!stack.empty()) {
          const Item item = stack.back();
          stack.pop_back();
          Component& comp = components[static_cast<size_t>(id)];
          ++comp.spans;
          comp.allTall = comp.allTall && tall[static_cast<size_t>(item.i)];
          const rcCompactSpan& s = chf.spans[item.i];
          for (int dir = 0; dir < 4; ++dir) {
            // A connection is the neighbour's position within its own column, so adding that
            // column's first index gives the span. Connections exist only to columns inside the
            // field, so nx and nz need no bounds check.
            const int con = rcGetCon(s, dir);
            if (con == RC_NOT_CONNECTED) continue;
            const int nx = item.x + rcGetDirOffsetX(dir);
            const int nz = item.z + rcGetDirOffsetY(dir);
            const int ni = static_cast<int>(chf.cells[nx + nz * w].index) + con;
            if (chf.areas[ni] == RC_NULL_AREA || component[static_cast<size_t>(ni)] >= 0) continue;
            component[static_cast<size_t>(ni)] = id;
            stack.push_back({nx, nz, ni});
          }
        }
      }
    }

  bool anySeeded = false;
  // Seeds search about one world unit each way, in whole cells: 4 cells when a cell is 0.25.
  const int reach = static_cast<int>(std::ceil(1.0f / chf.cs));
  for (const Vec3& seed : settings.seeds) {
    const int sx = static_cast<int>(std::floor((seed.x - chf.bmin[0]) / chf.cs));
    const int sz = static_cast<int>(std::floor((seed.z - chf.bmin[2]) / chf.cs));
    float best = 1e30f;
    int bestSpan = -1;
    for (int dz = -reach; dz <= reach; ++dz)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int x = sx + dx;
        const int z = sz + dz;
        if (x < 0 || z < 0 || x >= w || z >= h) continue;
        const rcCompactCell& c = chf.cells[x + z * w];
        for (int i = static_cast<int>(c.index), end = static_cast<int>(c.index + c.count); i < end; ++i) {
          if (chf.areas[i] == RC_NULL_AREA) continue;
          // Spans store their height in voxels above the field's base. Ground further than an
          // agent's height above or below the seed is ignored, so a seed does not settle on a
          // distant floor.
          const float dy = chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch - seed.y;
          if (std::abs(dy) > settings.agentHeight) continue;
          // Squared distance, with the horizontal part in whole cells: 3 cells of 0.1 aside and
          // 0.4 up give 0.09 + 0.16 = 0.25.
          const float d = static_cast<float>(dx * dx + dz * dz) * chf.cs * chf.cs + dy * dy;
          if (d < best) {
            best = d;
            bestSpan = i;
          }
        }
      }
    if (bestSpan < 0) {
      ++bake.unresolvedSeeds;
      LogWarning("navigation bake: seed ({}, {}, {}) is not on walkable ground", seed.x, seed.y, seed.z);
      continue;
    }
    // The span is walkable, so the fill above has given it a component; several seeds may mark the
    // same one.
    components[static_cast<size_t>(component[static_cast<size_t>(bestSpan)])].seeded = true;
    anySeeded = true;
  }
  // Applies as well when seeds were given but none was resolved, so misplaced seeds alone do not
  // take the whole world off the mesh. Of equally large areas the first wins.
  if (!anySeeded && !components.empty()) {
    auto largest = std::max_element(components.begin(), components.end(),
                                    [](const Component& a, const Component& b) { return a.spans < b.spans; });
    largest->seeded = true;
  }

  // Areas are counted in spans left after erosion: 250 spans with cells of 0.1 make 2.5 square
  // units.
  const float cellArea = chf.cs * chf.cs;
  for (const Component& c : components) {
    if (c.seeded) continue;
    if (c.allTall) {
      ++bake.removedTops;
      bake.removedTopArea += static_cast<float>(c.spans) * cellArea;
    } else {
      ++bake.markedIslands;
      bake.markedIslandArea += static_cast<float>(c.spans) * cellArea;
    }
  }
  // Spans without a component stay kKept, which does no harm as their null area already bars
  // walking.
  std::vector<unsigned char> classes(static_cast<size_t>(chf.spanCount), kKept);
  for (size_t i = 0; i < component.size(); ++i) {
    if (component[i] < 0) continue;
    const Component& c = components[static_cast<size_t>(component[i])];
    if (!c.seeded) classes[i] = c.allTall ? kRemoved : kIsland;
  }
  return classes;
}

}  // namespace

// Converts world units to voxels, rounding against the agent: height and clearance up, climb down.
// With voxels of 0.1, a height of 1.85 needs 19 and a climb of 0.35 reaches 3. The cell sizes are
// divisors and must not be zero.
NavVoxelParams NavVoxelParams::From(const NavMeshBuildSettings& s) {
  // A hair of slack so 0.4 / 0.1 counts as four voxels, not three.
  constexpr float kSlack = 1e-3f;
  NavVoxelParams p;
  p.cs = s.cellSize;
  p.ch = s.cellHeight;
  p.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / p.ch - kSlack)));
  p.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / p.ch + kSlack)));
  p.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / p.cs - kSlack)));
  p.tileSize = s.tileSize;
  // Erosion takes walkableRadius cells off the edge of a field. The border bears that loss instead
  // of the tile, with 3 cells to spare: a radius of 3 cells gives a border of 6.
  p.borderSize = p.walkableRadius + 3;
  p.slope = s.agentMaxSlope;
  p.maxError = s.edgeMaxError;
  p.maxEdgeLength = static_cast<int>(s.edgeMaxLength / p.cs);
  return p;
}

// One shared compressor without state. Layers written through it have to be read back through it
// or an equal one.
dtTileCacheCompressor& NavLayerCompressor() {
  static PassThroughCompressor compressor;
  return compressor;
}

// Expects settings already in range, as Sanitized returns them. After a failure the result may
// hold some layers and counts, so ok has to be tested before they are used.
NavBake NavMeshBuilder::Bake(const GeometryBuffer& geometry, const NavMeshBuildSettings& settings) {
  NavBake bake;
  const NavVoxelParams vp = NavVoxelParams::From(settings);
  BuildContext ctx;
  Prepared prep;
  // Having no usable geometry is a valid result: ok is set, there are no layers, and `empty` is
  // left as it was.
  if (!Prepare(geometry, vp, ctx, prep)) {
    bake.ok = true;
    return bake;
  }
  bake.empty = false;

  const float tileWorld = vp.tileWorldSize();
  // Voxel heights are rounded up from the field's base: a base a hair above a multiple of the
  // cell height keeps surfaces at round heights (a floor at 0) at their height, not a cell above.
  const float base = std::floor(prep.bmin[1] / vp.ch - 1.0f) * vp.ch + 0.01f * vp.ch;
  // For a lowest point at 0 and a cell height of 0.1 the base is -0.1 + 0.001 = -0.099. The floor
  // at 0 is then 0.99 cells up, rounds to voxel 1 and stands for a height of 0.001.
  bake.origin = Vec3(prep.bmin[0], base, prep.bmin[2]);
  // Geometry without any extent in x or z still gets one tile.
  bake.tilesX = std::max(1, static_cast<int>(std::ceil((prep.bmax[0] - prep.bmin[0]) / tileWorld)));
  bake.tilesZ = std::max(1, static_cast<int>(std::ceil((prep.bmax[2] - prep.bmin[2]) / tileWorld)));
  // Leaves room above the highest surface, so its voxels are not cut off at the top of the field.
  const float top = prep.bmax[1] + settings.agentHeight + vp.ch;

  // One field over the whole world: islands are a property of the whole, not of a tile.
  const int border = vp.borderSize;
  // The field starts one border outside the origin. Three tiles of 48 cells with a border of 6
  // make it 156 cells wide.
  const float gmin[3] = {bake.origin.x - static_cast<float>(border) * vp.cs, bake.origin.y,
                         bake.origin.z - static_cast<float>(border) * vp.cs};
  const int gw = bake.tilesX * vp.tileSize + 2 * border;
  const int gh = bake.tilesZ * vp.tileSize + 2 * border;
  const float gmax[3] = {gmin[0] + static_cast<float>(gw) * vp.cs, top, gmin[2] + static_cast<float>(gh) * vp.cs};
  HeightfieldPtr world(rcAllocHeightfield());
  if (!world || !rcCreateHeightfield(&ctx, *world, gw, gh, gmin, gmax, vp.cs, vp.ch) ||
      !Rasterize(ctx, *world, prep, vp.walkableClimb)) {
    LogError("navigation bake: rasterization failed");
    return bake;
  }
  // The order counts: this filter makes low obstacles on walkable ground walkable, then the other
  // two clear ledges and ground without head room. Run last, it could bring back spans they had
  // cleared.
  rcFilterLowHangingWalkableObstacles(&ctx, vp.walkableClimb, *world);
  rcFilterLedgeSpans(&ctx, vp.walkableHeight, vp.walkableClimb, *world);
  rcFilterWalkableLowHeightSpans(&ctx, vp.walkableHeight, *world);
  std::vector<unsigned char> tall;
  CompactPtr worldCompact = Compact(ctx, *world, vp, &tall);
  if (!worldCompact) {
    LogError("navigation bake: compacting the world field failed");
    return bake;
  }
  // Decided after erosion, so areas joined only by a passage too narrow for the agent count as
  // separate.
  const std::vector<unsigned char> classes = Classify(*worldCompact, tall, settings, bake);

  const int tw = vp.tileSize + 2 * border;
  for (int tz = 0; tz < bake.tilesZ; ++tz)
    for (int tx = 0; tx < bake.tilesX; ++tx) {
      // With 48 cells and a border of 6, the window of tile 1 starts at world column 48; its own
      // cells are columns 54 to 101, right after tile 0's 6 to 53.
      const int ox = tx * vp.tileSize;
      const int oz = tz * vp.tileSize;
      const float bmin[3] = {gmin[0] + static_cast<float>(ox) * vp.cs, gmin[1],
                             gmin[2] + static_cast<float>(oz) * vp.cs};
      const float bmax[3] = {bmin[0] + static_cast<float>(tw) * vp.cs, gmax[1],
                             bmin[2] + static_cast<float>(tw) * vp.cs};
      HeightfieldPtr hf(rcAllocHeightfield());
      if (!hf || !rcCreateHeightfield(&ctx, *hf, tw, tw, bmin, bmax, vp.cs, vp.ch)) {
        LogError("navigation bake: out of memory");
        return bake;
      }
      // The tile's window of the filtered world field, so tiles and islands agree span for span.
      bool anySpan = false;
      for (int z = 0; z < tw; ++z)
        for (int x = 0; x < tw; ++x) {
          const int gx = ox + x;
          const int gz = oz + z;
          if (gx >= gw || gz >= gh) continue;
          // Null spans are copied too, because they limit the head room of the ground below them.
          // Spans of one world column never touch, so none merge here, and their areas already
          // carry the result of the filters.
          for (const rcSpan* s = world->spans[gx + gz * gw]; s; s = s->next) {
            rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(s->smin), static_cast<unsigned short>(s->smax),
                      static_cast<unsigned char>(s->area), 0);
            anySpan = true;
          }
        }
      if (!anySpan) continue;
      // The window was copied from the world field before erosion, so the tile has to be eroded
      // itself.
      CompactPtr chf = Compact(ctx, *hf, vp, nullptr);
      if (!chf) {
        LogError("navigation bake: compacting tile {},{} failed", tx, tz);
        return bake;
      }
      for (int z = 0; z < tw; ++z)
        for (int x = 0; x < tw; ++x) {
          const rcCompactCell& c = chf->cells[x + z * tw];
          const int gx = ox + x;
          const int gz = oz + z;
          if (gx >= gw || gz >= gh) continue;
          const rcCompactCell& gc = worldCompact->cells[gx + gz * gw];
          for (int i = static_cast<int>(c.index), end = static_cast<int>(c.index + c.count); i < end; ++i) {
            if (chf->areas[i] == RC_NULL_AREA) continue;
            // Floor heights are unique within a column and both fields count them from the same
            // base, so an equal height means the same ground. A removed top loses its area here,
            // while an island keeps its ground under an area of its own.
            for (int j = static_cast<int>(gc.index), gend = static_cast<int>(gc.index + gc.count); j < gend; ++j) {
              if (worldCompact->spans[j].y != chf->spans[i].y) continue;
              if (classes[static_cast<size_t>(j)] == kRemoved)
                chf->areas[i] = RC_NULL_AREA;
              else if (classes[static_cast<size_t>(j)] == kIsland)
                chf->areas[i] = kNavAreaIsland;
              break;
            }
          }
        }
      LayerSetPtr lset(rcAllocHeightfieldLayerSet());
      // Floors lying above one another go to separate flat layers. The border is left out, so a
      // layer is tileSize cells wide.
      if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, border, vp.walkableHeight, *lset)) {
        LogError("navigation bake: building the layers of tile {},{} failed", tx, tz);
        return bake;
      }
      for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        // The tile cache's y is the world's z, hence ty, miny and maxy. Width and height fit into
        // bytes because Sanitized limits tileSize to 255.
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        const dtStatus status =
            dtBuildTileCacheLayer(&NavLayerCompressor(), &header, layer.heights, layer.areas, layer.cons, &data, &size);
        if (dtStatusFailed(status) || !data) {
          LogError("navigation bake: storing a layer of tile {},{} failed", tx, tz);
          dtFree(data);
          return bake;
        }
        NavTileLayer out;
        out.tx = tx;
        out.tz = tz;
        // The block came from Detour's allocator, so it is copied into the vector and given back
        // with dtFree.
        out.data.assign(data, data + size);
        dtFree(data);
        bake.layers.push_back(std::move(out));
      }
    }
  bake.ok = true;
  return bake;
}

}  // namespace engine
