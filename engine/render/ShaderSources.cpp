/*
 * Assembles the GLSL text of the programs as strings and makes no GL calls itself. Header turns a
 * MeshOptions into #define lines, which go ahead of the shared vertex inputs in the mesh, depth
 * and outline vertex sources, so one text compiles to many variants. The lamp code joins either
 * the vertex or the fragment stage, depending on perPixelLamps. Both stages of a mesh program have
 * to be built from equal options, because the switches decide which values pass between them.
 */
#include "engine/render/ShaderSources.h"

#include <algorithm>

namespace engine::shaders {

namespace {

// The #version line has to come first in a shader, so this text leads the sources that use it. A
// switch that is off stays undefined because the shaders test it with #ifdef, while the three
// counts are defined in every case because #if compares their values.
std::string Header(const MeshOptions& o) {
  std::string h = "#version 330 core\n";
  if (o.staticGeometry) h += "#define STATIC_GEOMETRY 1\n";
  if (o.textured) h += "#define TEXTURED 1\n";
  if (o.perPixelLamps) h += "#define PER_PIXEL 1\n";
  if (o.sunShadow) h += "#define SUN_SHADOW 1\n";
  // GridLamps can read eight slots at most, so 12 becomes 8, and 0 leaves it returning black.
  // Above four slots it reads two texels per cell, at cell.x * 2 and the one after, so the grid
  // texture's layout has to match the variant in use.
  h += "#define LAMP_SLOTS " + std::to_string(std::clamp(o.lampSlots, 0, 8)) + "\n";
  // Rounds down to a pattern that Pcf has: 6 gives 4, 20 gives 9, and 0 or 3 gives 1.
  h += "#define SHADOW_TAPS " + std::to_string(o.shadowTaps >= 9 ? 9 : o.shadowTaps >= 4 ? 4 : 1) + "\n";
  // Without per-pixel lamps the count is forced to 0, which drops ShadowedLamps and its uniforms
  // from the fragment source whatever the option says.
  h += "#define SHADOWED_LAMPS " + std::to_string(o.perPixelLamps ? std::clamp(o.shadowedLamps, 0, 4) : 0) + "\n";
  return h;
}

// Vertex inputs: a unit mesh placed per instance, or world-space static vertices. The normal
// matrix of a rotation-and-scale model is the model times the inverse squared scale of each
// axis, which avoids an inverse per vertex.
const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec2 aUv;
#ifdef STATIC_GEOMETRY
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec4 aEmission;
layout(location = 6) in float aOpenness;
#else
layout(location = 4) in vec4 iModel0;  // rows of the affine model matrix
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iColour;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvRect;
#endif

vec3 WorldNormal(mat3 m, vec3 n) {
  vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  return normalize(m * (n * invScale2));
}

#ifndef STATIC_GEOMETRY
vec3 InstanceWorld(vec3 p) {
  vec4 q = vec4(p, 1.0);
  return vec3(dot(iModel0, q), dot(iModel1, q), dot(iModel2, q));
}
mat3 InstanceLinear() { return transpose(mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz)); }
#endif
)";

// Lamps from the light grid: each cell of the ground lists the lamp numbers that reach it
// (0: none), and the lamp texture holds each lamp in a column.
const char* kGridLamps = R"(
uniform usampler2D uLightGrid;
uniform sampler2D uLamps;
uniform vec3 uGridParams;  // origin x, origin z, 1 / cell size
uniform ivec2 uGridSize;

vec3 Lamp(uint index, vec3 p, vec3 n) {
  int i = int(index);
  vec4 position = texelFetch(uLamps, ivec2(i, 0), 0);   // xyz, w = 1 / range^2
  vec4 colour = texelFetch(uLamps, ivec2(i, 1), 0);     // rgb, w = cos of the cone's outer half-angle
  vec4 direction = texelFetch(uLamps, ivec2(i, 2), 0);  // xyz, w = 1 / width of the cone's rim
  vec3 toLight = position.xyz - p;
  float d2 = dot(toLight, toLight);
  float fade = clamp(1.0 - d2 * position.w, 0.0, 1.0);
  vec3 l = toLight * inversesqrt(max(d2, 1e-8));
  float cone = clamp((dot(-l, direction.xyz) - colour.w) * direction.w, 0.0, 1.0);
  return colour.rgb * (fade * fade * max(dot(n, l), 0.0) * cone);
}

vec3 GridLamps(vec3 p, vec3 n) {
#if LAMP_SLOTS == 0
  return vec3(0.0);
#else
  ivec2 cell = clamp(ivec2(floor((p.xz - uGridParams.xy) * uGridParams.z)), ivec2(0), uGridSize - 1);
#if LAMP_SLOTS > 4
  uvec4 a = texelFetch(uLightGrid, ivec2(cell.x * 2, cell.y), 0);
  uvec4 b = texelFetch(uLightGrid, ivec2(cell.x * 2 + 1, cell.y), 0);
#else
  uvec4 a = texelFetch(uLightGrid, cell, 0);
#endif
  // Slots fill from the first: a cell no lamp reaches costs one lookup.
  if (a.x == 0u) return vec3(0.0);
  vec3 sum = Lamp(a.x, p, n);
#if LAMP_SLOTS > 1
  sum += Lamp(a.y, p, n);
#endif
#if LAMP_SLOTS > 2
  sum += Lamp(a.z, p, n);
#endif
#if LAMP_SLOTS > 3
  sum += Lamp(a.w, p, n);
#endif
#if LAMP_SLOTS > 4
  sum += Lamp(b.x, p, n);
#endif
#if LAMP_SLOTS > 5
  sum += Lamp(b.y, p, n);
#endif
#if LAMP_SLOTS > 6
  sum += Lamp(b.z, p, n);
#endif
#if LAMP_SLOTS > 7
  sum += Lamp(b.w, p, n);
#endif
  return sum;
#endif
}
)";

// Shadow lookups: each tap is a 2x2 comparison filtered by the sampler; 4 and 9 taps spread
// them over a wider block so edges fade over a few texels instead of stepping.
const char* kShadowFilter = R"(
float Pcf(sampler2DShadow map, vec3 c, vec2 texel) {
#if SHADOW_TAPS == 1
  return texture(map, c);
#elif SHADOW_TAPS == 4
  return 0.25 * (texture(map, c + vec3(-0.5, -0.5, 0.0) * vec3(texel, 0.0)) +
                 texture(map, c + vec3(0.5, -0.5, 0.0) * vec3(texel, 0.0)) +
                 texture(map, c + vec3(-0.5, 0.5, 0.0) * vec3(texel, 0.0)) +
                 texture(map, c + vec3(0.5, 0.5, 0.0) * vec3(texel, 0.0)));
#else
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) sum += texture(map, c + vec3(vec2(x, y) * texel, 0.0));
  return sum / 9.0;
#endif
}
)";

}  // namespace

// Packs the options into separate bit fields: the flags in bits 0 to 3, then four bits each for
// lamp slots and taps, and the shadowed lamps from bit 12. The clamps keep a number from spilling
// into the next field, and a new option needs bits of its own. Textured, per-pixel and
// sun-shadowed with 4 slots, 9 taps and 2 shadowed lamps gives 14 + 64 + 2304 + 8192 = 10574.
// Equal keys mean equal sources, but 4 and 5 taps get two keys for the same text.
uint32_t MeshOptions::Key() const {
  return (staticGeometry ? 1u : 0u) | (textured ? 2u : 0u) | (perPixelLamps ? 4u : 0u) | (sunShadow ? 8u : 0u) |
         static_cast<uint32_t>(std::clamp(lampSlots, 0, 8)) << 4 |
         static_cast<uint32_t>(std::clamp(shadowTaps, 1, 9)) << 8 |
         static_cast<uint32_t>(std::clamp(shadowedLamps, 0, 4)) << 12;
}

// Does the lighting that can be interpolated. Inside() blends outdoor into interior ambient and
// shuts out the directional lights indoors: it gives 0.5 on the box's face, 0.3 two centimetres
// outside and 1 from five centimetres inside. With a sun shadow the first light travels apart as
// vSun, since the fragment stage must scale it by visibility before adding it. The emission's
// alpha says how far a surface is lit: at 0, vLight is 1 and sun, lamps and fog all vanish,
// leaving the plain colour plus emission.
std::string MeshVertex(const MeshOptions& options) {
  // This choice must agree with the PER_PIXEL switch from Header: main calls GridLamps just when
  // that is undefined, and would not compile without the lamp code ahead of it.
  return Header(options) + kVertexInputs + (options.perPixelLamps ? "" : kGridLamps) + R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uInteriorAmbient;
uniform vec3 uInteriorMin;  // the building's inside; min above max when there is none
uniform vec3 uInteriorMax;
uniform vec3 uDirectionalDirection[2];  // the first casts the shadows; black when absent
uniform vec3 uDirectionalColour[2];
uniform int uFogMode;
uniform vec3 uFogParams;  // density, start, end

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec3 vLight;
out vec3 vEmission;
out float vFog;
out vec2 vUv;
out float vLampShare;
#ifdef SUN_SHADOW
out vec3 vSun;
out float vOutdoor;
#endif

float Fog(float distance) {
  if (uFogMode == 1) return clamp((distance - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return 1.0 - exp(-uFogParams.x * distance);
  if (uFogMode == 3) { float x = uFogParams.x * distance; return 1.0 - exp(-x * x); }
  return 0.0;
}

// 1 inside the building, 0 outside, blended over ten centimetres: thinner than a wall, so a
// wall's inner face is inside and its outer face outside when the box runs through its middle.
float Inside(vec3 p) {
  vec3 out3 = max(uInteriorMin - p, p - uInteriorMax);
  return clamp(0.5 - max(max(out3.x, out3.y), out3.z) * 10.0, 0.0, 1.0);
}

void main() {
#ifdef STATIC_GEOMETRY
  vec3 world = aPosition;
  vec3 n = normalize(aNormal);
  vec4 colour = aColour;
  vec4 emission = aEmission;
  float openness = aOpenness;
  vUv = aUv;
#else
  vec3 world = InstanceWorld(aPosition);
  vec3 n = WorldNormal(InstanceLinear(), aNormal);
  vec4 colour = iColour;
  vec4 emission = iEmission;
  float openness = 1.0;
  vUv = iUvRect.xy + aUv * iUvRect.zw;
#endif
  float lit = emission.a;
  float inside = Inside(world);
  // Light from all around, a little stronger from above, kept out of corners.
  vec3 light = mix(uAmbient, uInteriorAmbient, inside) * ((0.85 + 0.15 * n.y) * openness);
  vec3 sun = uDirectionalColour[0] * max(dot(n, -uDirectionalDirection[0]), 0.0);
  light += uDirectionalColour[1] * (max(dot(n, -uDirectionalDirection[1]), 0.0) * (1.0 - inside));
#ifdef SUN_SHADOW
  vSun = sun * lit;
  vOutdoor = 1.0 - inside;
#else
  light += sun * (1.0 - inside);
#endif
  // Occlusion dims lamps less than the light from all around.
  float lampShare = lit * mix(1.0, openness, 0.5);
#ifndef PER_PIXEL
  light += GridLamps(world, n) * lampShare;
#endif
  vLight = light * lit + vec3(1.0 - lit);
  vLampShare = lampShare;
  vWorld = world;
  vNormal = n;
  vColour = colour;
  vEmission = emission.rgb;
  vFog = lit * Fog(distance(world, uCameraPosition));
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

// Adds to the interpolated light whatever needs the pixel's own position, then multiplies by the
// base colour, adds emission and mixes in fog last, so fog hides glowing parts too. The normal is
// normalised again because interpolation shortens it. ShadowedLamps adds to GridLamps rather than
// replacing it, so a lamp passed in the shadowed arrays has to be left out of the grid or it
// lights the surface twice.
std::string MeshFragment(const MeshOptions& options) {
  std::string lighting;
  // A lamp fades by the square of 1 - d2 / range^2: with range 10 and distance 5 that is 0.75 *
  // 0.75 = 0.5625. It reaches 0 at the range itself, so cells farther away can omit the lamp
  // without a visible edge.
  if (options.perPixelLamps) lighting += kGridLamps;
  // SunVisibility and ShadowedLamps both call Pcf, so either one brings it in. Each first shifts
  // the point along its normal, which keeps a surface from shadowing itself. A point outside a
  // lamp's tile counts as seen by that lamp.
  if (options.sunShadow || options.shadowedLamps > 0) lighting += kShadowFilter;
  return Header(options) + lighting + R"(
uniform vec3 uFogColour;
uniform sampler2D uTexture;
#ifdef SUN_SHADOW
uniform sampler2DShadow uSunShadowMap;
uniform mat4 uSunShadowMatrix;  // world to the map's 0..1 cube
uniform vec3 uSunShadowParams;  // 1 / map size (x, y), normal offset in world units
#endif
#if SHADOWED_LAMPS > 0
uniform sampler2DShadow uLampShadowMap;
uniform vec4 uShadowLampPosition[SHADOWED_LAMPS];   // as the lamp texture's columns
uniform vec4 uShadowLampColour[SHADOWED_LAMPS];
uniform vec4 uShadowLampDirection[SHADOWED_LAMPS];
uniform mat4 uShadowLampMatrix[SHADOWED_LAMPS];     // world to the lamp's tile (0..1 in it)
uniform vec4 uShadowLampTile[SHADOWED_LAMPS];       // the tile in the atlas: offset, size
uniform vec2 uLampShadowTexel;
#endif

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec3 vLight;
in vec3 vEmission;
in float vFog;
in vec2 vUv;
in float vLampShare;
#ifdef SUN_SHADOW
in vec3 vSun;
in float vOutdoor;
#endif
out vec4 outColour;

#ifdef SUN_SHADOW
// Outside the map the building's inside stands in for its shadow.
float SunVisibility(vec3 p, vec3 n) {
  vec3 c = (uSunShadowMatrix * vec4(p + n * uSunShadowParams.z, 1.0)).xyz;
  if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0)))) return vOutdoor;
  return Pcf(uSunShadowMap, c, uSunShadowParams.xy);
}
#endif

#if SHADOWED_LAMPS > 0
vec3 ShadowedLamps(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int k = 0; k < SHADOWED_LAMPS; ++k) {
    vec3 toLight = uShadowLampPosition[k].xyz - p;
    float d2 = dot(toLight, toLight);
    float fade = clamp(1.0 - d2 * uShadowLampPosition[k].w, 0.0, 1.0);
    vec3 l = toLight * inversesqrt(max(d2, 1e-8));
    float cone = clamp((dot(-l, uShadowLampDirection[k].xyz) - uShadowLampColour[k].w) * uShadowLampDirection[k].w,
                       0.0, 1.0);
    vec4 clip = uShadowLampMatrix[k] * vec4(p + n * 0.03, 1.0);
    vec3 c = clip.xyz / max(clip.w, 1e-6);
    float seen = 1.0;
    if (clip.w > 0.0 && all(greaterThanEqual(c, vec3(0.0))) && all(lessThanEqual(c, vec3(1.0))))
      seen = Pcf(uLampShadowMap, vec3(uShadowLampTile[k].xy + c.xy * uShadowLampTile[k].zw, c.z), uLampShadowTexel);
    sum += uShadowLampColour[k].rgb * (fade * fade * max(dot(n, l), 0.0) * cone * seen);
  }
  return sum;
}
#endif

void main() {
  vec4 base = vColour;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 light = vLight;
#if defined(PER_PIXEL) || defined(SUN_SHADOW)
  vec3 n = normalize(vNormal);
#endif
#ifdef SUN_SHADOW
  light += vSun * SunVisibility(vWorld, n);
#endif
#ifdef PER_PIXEL
  light += GridLamps(vWorld, n) * vLampShare;
#endif
#if SHADOWED_LAMPS > 0
  light += ShadowedLamps(vWorld, n) * vLampShare;
#endif
  vec3 colour = base.rgb * light + vEmission;
  outColour = vec4(mix(colour, uFogColour, vFog), base.a);
}
)";
}

// Places vertices with the same inputs and InstanceWorld as the mesh program, so shadows line up
// with what is drawn. Only staticGeometry matters here; the other options keep their defaults,
// which this source does not use.
std::string DepthVertex(bool staticGeometry) {
  MeshOptions o;
  o.staticGeometry = staticGeometry;
  return Header(o) + kVertexInputs + R"(
uniform mat4 uViewProj;
void main() {
#ifdef STATIC_GEOMETRY
  gl_Position = uViewProj * vec4(aPosition, 1.0);
#else
  gl_Position = uViewProj * vec4(InstanceWorld(aPosition), 1.0);
#endif
}
)";
}

// Depth is written by the fixed pipeline after the fragment stage, so an empty main is enough to
// fill a shadow map.
std::string DepthFragment() {
  return "#version 330 core\nvoid main() {}\n";
}

// Reads no vertex attributes: IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), whose
// triangle contains the whole -1..1 square, so it needs a draw of three vertices starting at 0.
// With z equal to w the sky lies at depth 1, and a depth test against a buffer cleared to 1 has to
// accept equal values for it to show. The direction is left unnormalised so that it interpolates
// linearly across the screen.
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

// The value up is the sine of the view's elevation. At 30 degrees it is 0.5, and 0.5 to the power
// 0.6 puts the colour about 66 % of the way to uSkyColour. Below the horizon the darkening reaches
// its full 0.8 at up = -0.25 and stays there. Both sides give uHorizonColour at 0, so no seam
// appears.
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

// Pushes each vertex along its smoothed normal as seen on screen. Multiplying by clip.w cancels
// the later perspective divide, so the width is the same near and far: an extrusion of 0.01 at w =
// 5 adds 0.05, which divides back to 0.01. A normal pointing along the view has almost no screen
// direction, so that vertex stays put instead of normalising a zero vector.
std::string OutlineVertex() {
  // Default options leave STATIC_GEOMETRY undefined, which this source needs because InstanceWorld
  // and InstanceLinear exist only then.
  return Header(MeshOptions{}) + kVertexInputs + R"(
uniform mat4 uViewProj;
uniform vec2 uExtrude;  // outline width in clip units per axis
void main() {
  vec4 clip = uViewProj * vec4(InstanceWorld(aPosition), 1.0);
  vec2 n = (uViewProj * vec4(WorldNormal(InstanceLinear(), aSmoothNormal), 0.0)).xy;
  if (dot(n, n) > 1e-12) clip.xy += normalize(n) * uExtrude * clip.w;
  gl_Position = clip;
}
)";
}

// Takes no light or fog, so an outline keeps the same colour at any distance; the alpha passes
// through for blending.
std::string OutlineFragment() {
  return R"(#version 330 core
uniform vec4 uColour;
out vec4 outColour;
void main() { outColour = uColour; }
)";
}

}  // namespace engine::shaders
