/*
 * Picks where a view is drawn and brings the result into the window. Begin works out the draw size
 * and sample count, then binds either framebuffer 0 or scene_, whose buffers Ensure rebuilds only
 * when size or samples change. Finish blits the colour to the window, going through resolve_ when
 * it must both resolve and scale. It relies on the flags and window size stored by the last Begin,
 * so the drawing belongs between the two calls, with the same GL context current.
 */
#include "engine/render/SceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

SceneTarget::~SceneTarget() {
  Release(scene_);
  Release(resolve_);
}

void SceneTarget::Release(Buffers& b) {
  if (b.fbo) glDeleteFramebuffers(1, &b.fbo);
  if (b.colour) glDeleteRenderbuffers(1, &b.colour);
  if (b.depth) glDeleteRenderbuffers(1, &b.depth);
  b = {};
}

void SceneTarget::Ensure(Buffers& b, int width, int height, int samples, bool depth) {
  // The depth flag is not compared, so one Buffers must be asked for with the same flag each time,
  // as scene_ and resolve_ are.
  if (b.fbo && b.width == width && b.height == height && b.samples == samples) return;
  Release(b);
  glGenFramebuffers(1, &b.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  glGenRenderbuffers(1, &b.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
  if (depth) {
    // Outlines mark their silhouettes in the stencil, as in the window's own buffer.
    glGenRenderbuffers(1, &b.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  }
  b.width = width;
  b.height = height;
  b.samples = samples;
}

void SceneTarget::Begin(int width, int height, float scale, int samples, int& drawWidth, int& drawHeight) {
  windowWidth_ = width;
  windowHeight_ = height;
  int maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(samples > 1 ? samples : 0, maxSamples);
  // A scale of 0.5 on 1920 x 1080 draws at 960 x 540; NaN or infinity counts as 1, and 0.1 is
  // raised to 0.25.
  const float s = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  drawWidth = std::max(1, static_cast<int>(std::lround(width * s)));
  drawHeight = std::max(1, static_cast<int>(std::lround(height * s)));
  offscreen_ = samples > 0 || drawWidth != width || drawHeight != height;
  // A multisampled blit needs source and destination rectangles of equal size, so resolving and
  // scaling cannot share one blit.
  twoSteps_ = samples > 0 && (drawWidth != width || drawHeight != height);
  if (!offscreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  Ensure(scene_, drawWidth, drawHeight, samples, true);
  if (twoSteps_) Ensure(resolve_, drawWidth, drawHeight, 0, false);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Drawing straight to the window beats drawing nothing.
    Release(scene_);
    // With both flags cleared Finish does nothing, and the zeroed scene_ makes the next offscreen
    // Begin build it again.
    offscreen_ = twoSteps_ = false;
    drawWidth = width;
    drawHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
}

void SceneTarget::Finish() {
  if (!offscreen_) return;
  unsigned source = scene_.fbo;
  if (twoSteps_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    source = resolve_.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool scaled = scene_.width != windowWidth_ || scene_.height != windowHeight_;
  glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
