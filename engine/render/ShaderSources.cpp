#include "engine/render/ShaderSources.h"

namespace engine::shaders {

namespace {

std::string Header(bool perPixel) {
  return std::string("#version 330 core\n") + (perPixel ? "#define PER_PIXEL 1\n" : "") +
         "#define MAX_DIRECTIONAL 4\n#define MAX_LOCAL 32\n";
}

// Instance attributes shared by the mesh and outline programs. The normal matrix of a
// rotation-and-scale model is the model times the inverse squared scale of each axis, which
// avoids an inverse per vertex.
const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColour;
layout(location = 9) in vec4 iEmission;

vec3 WorldNormal(mat3 m, vec3 n) {
  vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  return normalize(m * (n * invScale2));
}
)";

const char* kLighting = R"(
uniform int uLocalCount;
uniform vec4 uLocalPosition[MAX_LOCAL];   // xyz position, w = 1 / range^2
uniform vec3 uLocalColour[MAX_LOCAL];
uniform vec3 uLocalDirection[MAX_LOCAL];
uniform vec2 uLocalCone[MAX_LOCAL];       // cos of the outer half-angle (-2: no cone), 1 / fade width

vec3 LocalLights(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLocalCount; ++i) {
    vec3 toLight = uLocalPosition[i].xyz - p;
    float d2 = dot(toLight, toLight);
    float fade = clamp(1.0 - d2 * uLocalPosition[i].w, 0.0, 1.0);
    if (fade <= 0.0) continue;
    vec3 l = toLight * inversesqrt(max(d2, 1e-8));
    float reach = fade * fade * max(dot(n, l), 0.0);
    vec2 cone = uLocalCone[i];
    if (cone.x > -1.5) reach *= clamp((dot(-l, uLocalDirection[i]) - cone.x) * cone.y, 0.0, 1.0);
    sum += uLocalColour[i] * reach;
  }
  return sum;
}
)";

}  // namespace

std::string MeshVertex(bool perPixel) {
  return Header(perPixel) + kInstanceInputs + (perPixel ? "" : kLighting) + R"(
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec3 vEmission;
#ifndef PER_PIXEL
out vec3 vLocal;
uniform bool uUnlit;
#endif

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = WorldNormal(mat3(model), aNormal);
  vUv = aUv;
  vColour = iColour;
  vEmission = iEmission.rgb;
#ifndef PER_PIXEL
  vLocal = uUnlit ? vec3(0.0) : LocalLights(vWorld, vNormal);
#endif
  gl_Position = uViewProj * world;
}
)";
}

std::string MeshFragment(bool perPixel) {
  return Header(perPixel) + (perPixel ? kLighting : "") + R"(
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[MAX_DIRECTIONAL];
uniform vec3 uDirectionalColour[MAX_DIRECTIONAL];
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColour;
uniform vec3 uFogParams;  // density, start, end
uniform bool uUnlit;
uniform bool uTextured;
uniform sampler2D uTexture;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec3 vEmission;
#ifndef PER_PIXEL
in vec3 vLocal;
#endif
out vec4 outColour;

float Fog(float distance) {
  if (uFogMode == 1) return clamp((distance - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return 1.0 - exp(-uFogParams.x * distance);
  if (uFogMode == 3) { float x = uFogParams.x * distance; return 1.0 - exp(-x * x); }
  return 0.0;
}

void main() {
  vec4 base = vColour;
  if (uTextured) base *= texture(uTexture, vUv);
  vec3 colour = base.rgb;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i)
      light += uDirectionalColour[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
#ifdef PER_PIXEL
    light += LocalLights(vWorld, n);
#else
    light += vLocal;
#endif
    colour *= light;
  }
  colour += vEmission;
  colour = mix(colour, uFogColour, Fog(distance(vWorld, uCameraPosition)));
  outColour = vec4(colour, base.a);
}
)";
}

std::string SkyVertex() {
  return R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  // One triangle that covers the screen.
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";
}

std::string SkyFragment() {
  return R"(#version 330 core
uniform vec3 uSkyColour;
uniform vec3 uHorizonColour;
uniform vec3 uTint;
in vec3 vDirection;
out vec4 outColour;
void main() {
  float up = normalize(vDirection).y;
  // Below the horizon the haze darkens a little, like distant ground.
  vec3 colour = up >= 0.0 ? mix(uHorizonColour, uSkyColour, pow(up, 0.6))
                          : uHorizonColour * mix(1.0, 0.8, clamp(-up * 4.0, 0.0, 1.0));
  outColour = vec4(colour * uTint, 1.0);
}
)";
}

std::string OutlineVertex() {
  return std::string("#version 330 core\n") + kInstanceInputs + R"(
uniform mat4 uViewProj;
uniform vec2 uExtrude;  // outline width in clip units per axis
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 clip = uViewProj * world;
  vec2 n = (uViewProj * vec4(WorldNormal(mat3(model), aSmoothNormal), 0.0)).xy;
  if (dot(n, n) > 1e-12) clip.xy += normalize(n) * uExtrude * clip.w;
  gl_Position = clip;
}
)";
}

std::string OutlineFragment() {
  return R"(#version 330 core
uniform vec4 uColour;
out vec4 outColour;
void main() { outColour = uColour; }
)";
}

}  // namespace engine::shaders
