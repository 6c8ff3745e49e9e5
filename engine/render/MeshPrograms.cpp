/*
 * Builds shader programs on demand and keeps them: colour variants in a map under their option
 * key, the two depth programs in fixed slots. A colour variant has its sampler units and uniform
 * locations settled once, when it is built, so later calls cost only a lookup.
 */
#include "engine/render/MeshPrograms.h"

#include <epoxy/gl.h>

namespace engine {

MeshProgram* MeshPrograms::Get(const shaders::MeshOptions& options, std::string& error) {
  const uint32_t key = options.Key();
  if (auto it = variants_.find(key); it != variants_.end()) return &it->second;
  MeshProgram m;
  m.program = GlProgram::Build("mesh variant " + std::to_string(key), shaders::MeshVertex(options),
                               shaders::MeshFragment(options), error);
  // A failed build is not stored, so the next call with the same options compiles and reports
  // again.
  if (!m.program) return nullptr;
  GlProgram& p = *m.program;
  // glUniform acts on the program in use, so Use() has to come first; the sampler units then stay
  // with the program.
  p.Use();
  glUniform1i(p.Uniform("uTexture"), kUnitSurface);
  glUniform1i(p.Uniform("uLightGrid"), kUnitLightGrid);
  glUniform1i(p.Uniform("uLamps"), kUnitLamps);
  glUniform1i(p.Uniform("uSunShadowMap"), kUnitSunShadow);
  glUniform1i(p.Uniform("uLampShadowMap"), kUnitLampShadow);
  m.viewProj = p.Uniform("uViewProj");
  m.cameraPosition = p.Uniform("uCameraPosition");
  m.ambient = p.Uniform("uAmbient");
  m.interiorAmbient = p.Uniform("uInteriorAmbient");
  m.interiorMin = p.Uniform("uInteriorMin");
  m.interiorMax = p.Uniform("uInteriorMax");
  m.directionalDirection = p.Uniform("uDirectionalDirection");
  m.directionalColour = p.Uniform("uDirectionalColour");
  m.fogMode = p.Uniform("uFogMode");
  m.fogParams = p.Uniform("uFogParams");
  m.fogColour = p.Uniform("uFogColour");
  m.gridParams = p.Uniform("uGridParams");
  m.gridSize = p.Uniform("uGridSize");
  m.sunShadowMatrix = p.Uniform("uSunShadowMatrix");
  m.sunShadowParams = p.Uniform("uSunShadowParams");
  m.shadowLampPosition = p.Uniform("uShadowLampPosition");
  m.shadowLampColour = p.Uniform("uShadowLampColour");
  m.shadowLampDirection = p.Uniform("uShadowLampDirection");
  m.shadowLampMatrix = p.Uniform("uShadowLampMatrix");
  m.shadowLampTile = p.Uniform("uShadowLampTile");
  m.lampShadowTexel = p.Uniform("uLampShadowTexel");
  glUseProgram(0);
  // Growing an unordered_map does not move its elements, so pointers handed out earlier stay
  // valid.
  return &variants_.emplace(key, std::move(m)).first->second;
}

GlProgram* MeshPrograms::Depth(bool staticGeometry, std::string& error) {
  // Slot 1 is for static vertices, slot 0 for instanced ones; a slot left null is tried again on
  // the next call.
  auto& slot = depth_[staticGeometry ? 1 : 0];
  if (!slot)
    slot = GlProgram::Build(staticGeometry ? "depth (static)" : "depth", shaders::DepthVertex(staticGeometry),
                            shaders::DepthFragment(), error);
  return slot.get();
}

}  // namespace engine
