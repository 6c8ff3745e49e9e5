#pragma once
// GLSL 3.30 sources of the renderer's programs. Internal to engine/render.
//
// The mesh program comes in variants built from preprocessor switches rather than branches on
// uniforms: a software rasteriser (and a phone's GPU) runs every side of a branch for a block
// of pixels, so work a variant does not need must not be in it at all. Light that does not
// change across a face (ambient, sun and moon on flat faces, fog) is always computed per vertex.
#include <cstdint>
#include <string>

namespace engine::shaders {

/// Which mesh program.
struct MeshOptions {
  /// Per-vertex world data (the static geometry) instead of per-instance matrices.
  bool staticGeometry = false;
  bool textured = false;
  /// Lamps lit per pixel; otherwise per vertex.
  bool perPixelLamps = false;
  /// Lamps from the light grid shading one surface, 0 (no lamp in view) to 8.
  int lampSlots = 4;
  /// The first directional light's shadow map, with 1, 4 or 9 filter taps.
  bool sunShadow = false;
  int shadowTaps = 1;
  /// Lamps lit per pixel with a shadow map each, 0 to 4 (only with perPixelLamps).
  int shadowedLamps = 0;

  /// A number that tells variants apart.
  uint32_t Key() const;
};

std::string MeshVertex(const MeshOptions& options);
std::string MeshFragment(const MeshOptions& options);
/// Depth only, for shadow maps.
std::string DepthVertex(bool staticGeometry);
std::string DepthFragment();
/// The background: a gradient from the horizon to the zenith.
std::string SkyVertex();
std::string SkyFragment();
/// Flat-colour hulls pushed out along the smoothed normals by a width in pixels.
std::string OutlineVertex();
std::string OutlineFragment();

}  // namespace engine::shaders
