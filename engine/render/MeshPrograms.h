#pragma once
// The variants of the mesh program, built on first use, with their uniform locations looked up
// once. Internal to engine/render.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

/// Texture units the mesh programs read.
enum TextureUnit : int {
  kUnitSurface = 0,
  kUnitLightGrid = 1,
  kUnitLamps = 2,
  kUnitSunShadow = 3,
  kUnitLampShadow = 4
};

/// One built variant and where its uniforms are.
struct MeshProgram {
  std::unique_ptr<GlProgram> program;
  int viewProj = -1, cameraPosition = -1, ambient = -1, interiorAmbient = -1, interiorMin = -1, interiorMax = -1;
  int directionalDirection = -1, directionalColour = -1, fogMode = -1, fogParams = -1, fogColour = -1;
  int gridParams = -1, gridSize = -1;
  int sunShadowMatrix = -1, sunShadowParams = -1;
  int shadowLampPosition = -1, shadowLampColour = -1, shadowLampDirection = -1, shadowLampMatrix = -1;
  int shadowLampTile = -1, lampShadowTexel = -1;
  /// The view these uniforms were last set for (see Renderer).
  unsigned long long viewStamp = 0;
};

class MeshPrograms {
 public:
  /// The variant, built now if it was not; null with `error` set when it does not compile.
  MeshProgram* Get(const shaders::MeshOptions& options, std::string& error);
  /// The depth-only program for shadow maps: instanced or static vertices.
  GlProgram* Depth(bool staticGeometry, std::string& error);

 private:
  std::unordered_map<uint32_t, MeshProgram> variants_;
  std::unique_ptr<GlProgram> depth_[2];
};

}  // namespace engine
