/*
 * Creates two depth-only framebuffers on demand and readies them for shadow drawing. BeginSun and
 * BeginLampTile pass a clamped size to Ensure, which reuses or rebuilds the target and leaves its
 * framebuffer bound, even on failure. Bind then hands both depth textures to the mesh programs.
 * The GL context must be current throughout, also for the destructor.
 */
#include "engine/render/ShadowMaps.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/MeshPrograms.h"

namespace engine {

namespace {
constexpr int kMinSize = 64, kMaxSize = 4096;
}  // namespace

ShadowMaps::~ShadowMaps() {
  Release(sun_);
  Release(lamps_);
}

void ShadowMaps::Release(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteTextures(1, &t.depth);
  // Clearing names and size makes the next Ensure rebuild, and a second Release does nothing.
  t = {};
}

bool ShadowMaps::Ensure(Target& t, int size) {
  size = std::clamp(size, kMinSize, kMaxSize);
  if (t.fbo && t.size == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // A refused target is remembered too, so the same size is not rebuilt on each call.
    return t.complete;
  }
  Release(t);
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  // There is no colour attachment to draw to or read from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  t.size = size;
  t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  return t.complete;
}

bool ShadowMaps::BeginSun(int size) {
  if (!Ensure(sun_, size)) return false;
  glViewport(0, 0, sun_.size, sun_.size);
  // glClear writes depth only while the depth mask is on.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

bool ShadowMaps::BeginLampTile(int index, int tileSize) {
  const int tile = std::clamp(tileSize, kMinSize, kMaxSize / 2);
  if (!Ensure(lamps_, tile * 2)) return false;
  glDepthMask(GL_TRUE);
  // The clear ignores the viewport and wipes all four tiles, so tile 0 must come first. With
  // 512-texel tiles, index 3 then draws at (512, 512).
  if (index == 0) {
    glViewport(0, 0, lamps_.size, lamps_.size);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glViewport((index % 2) * tile, (index / 2) * tile, tile, tile);
  return true;
}

void ShadowMaps::Bind() const {
  glActiveTexture(GL_TEXTURE0 + kUnitSunShadow);
  glBindTexture(GL_TEXTURE_2D, sun_.depth);
  glActiveTexture(GL_TEXTURE0 + kUnitLampShadow);
  glBindTexture(GL_TEXTURE_2D, lamps_.depth);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
