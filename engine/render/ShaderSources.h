#pragma once
// GLSL 3.30 sources of the renderer's programs. Internal to engine/render.
#include <string>

namespace engine::shaders {

/// The lit mesh program; `perPixel` lights lamps per fragment, otherwise per vertex.
std::string MeshVertex(bool perPixel);
std::string MeshFragment(bool perPixel);
/// The background: a gradient from the horizon to the zenith.
std::string SkyVertex();
std::string SkyFragment();
/// Flat-colour hulls pushed out along the smoothed normals by a width in pixels.
std::string OutlineVertex();
std::string OutlineFragment();

}  // namespace engine::shaders
