#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/graphics/LightSet.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderQuality.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

static_assert(sizeof(InstanceData) == 96, "the instance layout the shaders read");
constexpr size_t kColourOffset = 64;
constexpr size_t kEmissionOffset = 80;
// Outline widths are given for a 720-pixel-high screen.
constexpr float kOutlineReferenceHeight = 720.0f;
constexpr int kIconSupersample = 2;

Vec3 Rgb(const Colour& c) {
  return {c.r, c.g, c.b};
}

// Points the per-instance attributes of the bound vertex array at a batch's slice.
void PointInstances(GLuint buffer, uint32_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 16 * k));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + kColourOffset));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + kEmissionOffset));
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct Renderer::Gl {
  std::unique_ptr<GlProgram> meshPerPixel;
  std::unique_ptr<GlProgram> meshPerVertex;
  std::unique_ptr<GlProgram> sky;
  std::unique_ptr<GlProgram> outline;
  GpuMeshCache meshes;
  TextureCache textures;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint iconFbo = 0, iconColour = 0, iconDepth = 0;
  int iconFboSize = 0;
  RenderStats counting;
  RenderSettings defaultSettings;

  explicit Gl(std::filesystem::path assets) : textures(std::move(assets)) {}
  ~Gl() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    if (iconFbo) {
      glDeleteFramebuffers(1, &iconFbo);
      glDeleteRenderbuffers(1, &iconColour);
      glDeleteRenderbuffers(1, &iconDepth);
    }
  }
};

struct Renderer::ViewSetup {
  Mat4 viewProj{1};
  Vec3 cameraPosition{0};
  int width = 1;
  int height = 1;
  LightSet lights;
  Vec3 ambient{0.45f};
  FogMode fog = FogMode::Off;
  Vec3 fogColour{0};
  Vec3 fogParams{0};
  bool perPixel = true;
  bool drawSky = false;
  Colour clear = Colour::Black();
  Vec3 skyColour{0}, horizonColour{0}, skyTint{1};
};

Renderer::Renderer(Engine& engine)
    : engine_(engine),
      gl_(std::make_unique<Gl>(engine.assets().root())),
      queue_(std::make_unique<RenderQueue>()),
      outlineQueue_(std::make_unique<RenderQueue>()) {}

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, std::string& error, bool attach) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer(engine));
  Gl& gl = *r->gl_;
  gl.meshPerPixel = GlProgram::Build("mesh", shaders::MeshVertex(true), shaders::MeshFragment(true), error);
  if (gl.meshPerPixel)
    gl.meshPerVertex =
        GlProgram::Build("mesh (vertex lights)", shaders::MeshVertex(false), shaders::MeshFragment(false), error);
  if (gl.meshPerVertex) gl.sky = GlProgram::Build("sky", shaders::SkyVertex(), shaders::SkyFragment(), error);
  if (gl.sky) gl.outline = GlProgram::Build("outline", shaders::OutlineVertex(), shaders::OutlineFragment(), error);
  if (!gl.outline) return nullptr;
  glGenBuffers(1, &gl.instanceBuffer);
  glGenVertexArrays(1, &gl.emptyVao);
  for (GlProgram* p : {gl.meshPerPixel.get(), gl.meshPerVertex.get()}) {
    p->Use();
    glUniform1i(p->Uniform("uTexture"), 0);
  }
  glUseProgram(0);
  if (attach) r->systemId_ = engine.AddSystem(FramePhase::Render, 0, [raw = r.get()] { raw->RenderFrame(); });
  engine.RequireService<RenderRegistry>().SetIconRenderer(
      [raw = r.get()](const std::string& name, int size) { return raw->RenderTemplateIcon(name, size); });
  LogInfo("renderer on {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return r;
}

Renderer::~Renderer() {
  if (systemId_) engine_.RemoveSystem(systemId_);
  if (auto* registry = engine_.Service<RenderRegistry>()) registry->SetIconRenderer({});
}

const RenderStats& Renderer::stats() const {
  return engine_.RequireService<RenderRegistry>().stats();
}

void Renderer::RenderFrame() {
  const double start = NowMs();
  auto& registry = engine_.RequireService<RenderRegistry>();
  const Device& device = engine_.device();
  const int w = std::max(device.screenWidth, 1), h = std::max(device.screenHeight, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_->counting = {};
  if (const Camera* camera = Camera::Main()) {
    RenderView(*camera, w, h);
  } else {
    // Nothing to look through (boot, loading): the sky colour alone.
    const RenderSettings* s = registry.settings();
    const Colour c = (s ? s : &gl_->defaultSettings)->horizonColour;
    glViewport(0, 0, w, h);
    glClearColor(c.r, c.g, c.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  RenderStats& stats = registry.stats();
  const long frames = stats.frames + 1;
  stats = gl_->counting;
  stats.frames = frames;
  const double end = NowMs();
  stats.renderMs = end - start;
  stats.frameMs = lastFrameAt_ < 0 ? 0 : start - lastFrameAt_;
  lastFrameAt_ = start;
}

void Renderer::RenderView(const Camera& camera, int width, int height) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  const Device& device = engine_.device();
  ViewSetup v;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  // The projection follows the target's own shape, which need not be the screen's.
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  Mat4 proj;
  if (camera.orthographic) {
    const float hh = camera.orthographicSize, hw = hh * aspect;
    proj = glm::orthoLH_NO(-hw, hw, -hh, hh, camera.nearClip, camera.farClip);
  } else {
    proj = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
  }
  v.viewProj = proj * camera.ViewMatrix();
  v.cameraPosition = camera.node().position();
  const RenderQuality quality = RenderQuality::ForLevel(device.qualityLevel);
  v.perPixel = quality.perPixelLighting;
  const RenderSettings* s = registry.settings();
  if (!s) s = &gl_->defaultSettings;
  v.ambient = Rgb(s->ambient);
  v.fog = s->fogMode;
  v.fogColour = Rgb(s->fogColour);
  v.fogParams = {s->fogDensity, s->fogStart, s->fogEnd};
  v.drawSky = registry.settings() != nullptr;
  v.clear = camera.background;
  v.skyColour = Rgb(s->skyColour);
  v.horizonColour = Rgb(s->horizonColour);
  v.skyTint = Rgb(s->skyTint);
  v.lights.Collect(registry, Frustum::FromViewProjection(v.viewProj), v.cameraPosition, quality.maxPointLights);
  gl_->counting.directionalLights = static_cast<int>(v.lights.directional().size());
  gl_->counting.pointLights = static_cast<int>(v.lights.local().size());

  const float pixelsPerUnit =
      camera.orthographic ? static_cast<float>(v.height) * 0.5f / std::max(camera.orthographicSize, 1e-3f)
                          : static_cast<float>(v.height) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  queue_->SetDetail(pixelsPerUnit, quality.pixelsPerSide, camera.orthographic);
  outlineQueue_->SetDetail(pixelsPerUnit, quality.pixelsPerSide, camera.orthographic);
  queue_->Begin(v.viewProj, v.cameraPosition);
  queue_->AddRenderers(registry);
  queue_->Finish();
  gl_->counting.culled = queue_->culled();
  DrawView(v, *queue_, true);
}

void Renderer::DrawView(const ViewSetup& v, RenderQueue& queue, bool withOutlines) {
  Gl& gl = *gl_;
  glViewport(0, 0, v.width, v.height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(v.clear.r, v.clear.g, v.clear.b, v.clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind (b - a) x (c - a) outwards; in the left-handed world that is clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  DrawBatches(queue, v, false);
  // The sky after the opaque meshes, at the far plane: only the pixels they left are shaded.
  if (v.drawSky) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    gl.sky->Use();
    const Mat4 inverse = glm::inverse(v.viewProj);
    glUniformMatrix4fv(gl.sky->Uniform("uInverseViewProj"), 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(gl.sky->Uniform("uCameraPosition"), 1, &v.cameraPosition[0]);
    glUniform3fv(gl.sky->Uniform("uSkyColour"), 1, &v.skyColour[0]);
    glUniform3fv(gl.sky->Uniform("uHorizonColour"), 1, &v.horizonColour[0]);
    glUniform3fv(gl.sky->Uniform("uTint"), 1, &v.skyTint[0]);
    glBindVertexArray(gl.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl.counting.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }
  DrawBatches(queue, v, true);
  if (withOutlines) DrawOutlines(v);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

namespace {

// Uniforms every batch of a view shares.
void SetViewUniforms(GlProgram& p, const LightSet& lights, const Mat4& viewProj, const Vec3& camera,
                     const Vec3& ambient, FogMode fog, const Vec3& fogColour, const Vec3& fogParams) {
  p.Use();
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(p.Uniform("uCameraPosition"), 1, &camera[0]);
  glUniform3fv(p.Uniform("uAmbient"), 1, &ambient[0]);
  glUniform1i(p.Uniform("uFogMode"), static_cast<int>(fog));
  glUniform3fv(p.Uniform("uFogColour"), 1, &fogColour[0]);
  glUniform3fv(p.Uniform("uFogParams"), 1, &fogParams[0]);

  const auto& dir = lights.directional();
  Vec3 dirDirection[LightSet::kMaxDirectional], dirColour[LightSet::kMaxDirectional];
  for (size_t i = 0; i < dir.size(); ++i) {
    dirDirection[i] = dir[i].direction;
    dirColour[i] = dir[i].colour;
  }
  glUniform1i(p.Uniform("uDirectionalCount"), static_cast<int>(dir.size()));
  if (!dir.empty()) {
    glUniform3fv(p.Uniform("uDirectionalDirection"), static_cast<GLsizei>(dir.size()), &dirDirection[0][0]);
    glUniform3fv(p.Uniform("uDirectionalColour"), static_cast<GLsizei>(dir.size()), &dirColour[0][0]);
  }
  const auto& local = lights.local();
  Vec4 position[LightSet::kMaxLocal];
  Vec3 colour[LightSet::kMaxLocal], direction[LightSet::kMaxLocal];
  Vec2 cone[LightSet::kMaxLocal];
  for (size_t i = 0; i < local.size(); ++i) {
    const LightData& l = local[i];
    position[i] = Vec4(l.position, 1.0f / std::max(l.range * l.range, 1e-6f));
    colour[i] = l.colour;
    direction[i] = l.direction;
    cone[i] =
        l.type == LightType::Spot ? Vec2(l.cosOuter, 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f)) : Vec2(-2, 0);
  }
  const auto count = static_cast<GLsizei>(local.size());
  glUniform1i(p.Uniform("uLocalCount"), count);
  if (count > 0) {
    glUniform4fv(p.Uniform("uLocalPosition"), count, &position[0][0]);
    glUniform3fv(p.Uniform("uLocalColour"), count, &colour[0][0]);
    glUniform3fv(p.Uniform("uLocalDirection"), count, &direction[0][0]);
    glUniform2fv(p.Uniform("uLocalCone"), count, &cone[0][0]);
  }
}

}  // namespace

void Renderer::DrawBatches(RenderQueue& queue, const ViewSetup& v, bool transparent) {
  Gl& gl = *gl_;
  const auto& instances = queue.instances();
  const auto& batches = transparent ? queue.transparent() : queue.opaque();
  if (batches.empty()) return;
  // The opaque pass comes first and uploads the instances of both.
  if (!transparent) {
    glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
                 GL_STREAM_DRAW);
  }

  GlProgram* p = v.perPixel ? gl.meshPerPixel.get() : gl.meshPerVertex.get();
  SetViewUniforms(*p, v.lights, v.viewProj, v.cameraPosition, v.ambient, v.fog, v.fogColour, v.fogParams);
  const int unlitLocation = p->Uniform("uUnlit"), texturedLocation = p->Uniform("uTextured");
  const auto draw = [&](const DrawBatch& b) {
    const GpuMesh& mesh = gl.meshes.Get(b.key.mesh);
    const GLuint texture = b.key.texture.empty() ? 0 : gl.textures.Get(b.key.texture);
    glUniform1i(unlitLocation, b.key.unlit ? 1 : 0);
    glUniform1i(texturedLocation, texture ? 1 : 0);
    if (texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(mesh.vao);
    PointInstances(gl.instanceBuffer, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++gl.counting.drawCalls;
    gl.counting.triangles += mesh.indexCount / 3 * static_cast<int>(b.instanceCount);
    gl.counting.instances += static_cast<int>(b.instanceCount);
  };
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  for (const auto& b : batches) draw(b);
  if (transparent) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  gl.counting.batches += static_cast<int>(batches.size());
}

void Renderer::DrawOutlines(const ViewSetup& v) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  if (registry.outlines().empty()) return;
  Gl& gl = *gl_;
  RenderQueue& q = *outlineQueue_;
  GlProgram& p = *gl.outline;
  p.Use();
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
  const int extrudeLocation = p.Uniform("uExtrude"), colourLocation = p.Uniform("uColour");
  const auto drawQueue = [&] {
    const auto& instances = q.instances();
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
                 GL_STREAM_DRAW);
    for (const auto* list : {&q.opaque(), &q.transparent()})
      for (const auto& b : *list) {
        const GpuMesh& mesh = gl.meshes.Get(b.key.mesh);
        glBindVertexArray(mesh.vao);
        PointInstances(gl.instanceBuffer, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++gl.counting.drawCalls;
      }
  };

  // Every outlined model marks its silhouette first, so no outline paints over another model.
  q.Begin(v.viewProj, v.cameraPosition);
  for (const Outline* o : registry.outlines()) q.AddSubtree(registry, o->node());
  q.Finish();
  if (q.instances().empty()) return;
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glUniform2f(extrudeLocation, 0, 0);
  drawQueue();

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilMask(0);
  const float scale = static_cast<float>(v.height) / kOutlineReferenceHeight;
  for (const Outline* o : registry.outlines()) {
    q.Begin(v.viewProj, v.cameraPosition);
    q.AddSubtree(registry, o->node());
    q.Finish();
    const float pixels = std::max(o->width, 0.0f) * scale;
    glUniform2f(extrudeLocation, 2.0f * pixels / static_cast<float>(v.width),
                2.0f * pixels / static_cast<float>(v.height));
    glUniform4f(colourLocation, o->colour.r, o->colour.g, o->colour.b, o->colour.a);
    if (o->colour.a < 1) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawQueue();
    glDisable(GL_BLEND);
    ++gl.counting.outlines;
  }
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

Bitmap Renderer::ReadBackBuffer() const {
  const Device& device = engine_.device();
  Bitmap image(std::max(device.screenWidth, 1), std::max(device.screenHeight, 1));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  image.FlipVertically();
  // The window's alpha carries no meaning; a screenshot is opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) const {
  if (!ImageFile::WritePng(ReadBackBuffer(), path, error)) return false;
  LogInfo("screenshot saved to {}", path.string());
  return true;
}

std::optional<Bitmap> Renderer::RenderIcon(const SceneNode& root, const IconOptions& options) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  Gl& gl = *gl_;
  RenderQueue q;
  q.Begin(Mat4(1), Vec3(0), false);
  q.AddSubtree(registry, root, &root, true);
  q.Finish();
  if (q.instances().empty()) return std::nullopt;

  // Bounds of the model in the root's own space.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const auto* list : {&q.opaque(), &q.transparent()})
    for (const auto& b : *list) {
      const Vec3 half = b.key.mesh.size * 0.5f;
      for (uint32_t i = 0; i < b.instanceCount; ++i) {
        const Mat4& m = q.instances()[b.firstInstance + i].model;
        for (int c = 0; c < 8; ++c) {
          const Vec3 corner((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z);
          const Vec3 p(m * Vec4(corner, 1));
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
    }
  const Vec3 centre = (lo + hi) * 0.5f;
  const Quat rotation = QuatFromEuler(options.viewAngles);
  const Quat inverse = glm::inverse(rotation);
  Vec3 extent(0);
  for (int c = 0; c < 8; ++c) {
    const Vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
    extent = glm::max(extent, glm::abs(inverse * (corner - centre)));
  }
  const float half = std::max({extent.x, extent.y, 1e-3f}) * (1.0f + std::max(options.padding, 0.0f));
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const Vec3 eye = centre - forward * (extent.z + 1.0f);
  const Mat4 view = glm::inverse(glm::translate(Mat4(1), eye) * glm::mat4_cast(rotation));
  const Mat4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.01f, 2.0f * extent.z + 2.0f);

  const int size = std::clamp(options.size, 8, 1024);
  ViewSetup v;
  v.viewProj = proj * view;
  v.cameraPosition = eye;
  v.width = v.height = size * kIconSupersample;
  v.ambient = Vec3(0.5f);
  v.perPixel = true;
  v.clear = options.background;
  // A studio key light from the viewer's upper left, and a weak fill from the right.
  LightData key, fill;
  key.type = fill.type = LightType::Directional;
  key.direction = glm::normalize(rotation * Vec3(0.45f, -0.6f, 1.0f));
  key.colour = Vec3(0.7f);
  fill.direction = glm::normalize(rotation * Vec3(-0.8f, 0.1f, 0.6f));
  fill.colour = Vec3(0.2f);
  v.lights.Set({key, fill}, {});
  q.Begin(v.viewProj, eye, false);
  q.AddSubtree(registry, root, &root, true);
  q.Finish();

  if (gl.iconFboSize != v.width) {
    if (!gl.iconFbo) {
      glGenFramebuffers(1, &gl.iconFbo);
      glGenRenderbuffers(1, &gl.iconColour);
      glGenRenderbuffers(1, &gl.iconDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, gl.iconColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, v.width, v.height);
    glBindRenderbuffer(GL_RENDERBUFFER, gl.iconDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, v.width, v.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.iconFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.iconColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.iconDepth);
    gl.iconFboSize = v.width;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, gl.iconFbo);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("cannot render icons: the offscreen target is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.iconFboSize = 0;
    return std::nullopt;
  }
  const RenderStats saved = gl.counting;
  DrawView(v, q, false);
  gl.counting = saved;  // icons are not part of the frame's numbers
  Bitmap big(v.width, v.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, big.width, big.height, GL_RGBA, GL_UNSIGNED_BYTE, big.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  big.FlipVertically();

  // Average each block with alpha weights so the see-through background does not darken edges.
  Bitmap icon(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float rgb[3] = {0, 0, 0}, alpha = 0;
      for (int sy = 0; sy < kIconSupersample; ++sy)
        for (int sx = 0; sx < kIconSupersample; ++sx) {
          const uint8_t* p = big.Pixel(x * kIconSupersample + sx, y * kIconSupersample + sy);
          const float a = p[3] / 255.0f;
          for (int c = 0; c < 3; ++c) rgb[c] += p[c] * a;
          alpha += a;
        }
      uint8_t* out = icon.Pixel(x, y);
      for (int c = 0; c < 3; ++c)
        out[c] = alpha > 0 ? static_cast<uint8_t>(std::min(rgb[c] / alpha + 0.5f, 255.0f)) : 0;
      out[3] = static_cast<uint8_t>(std::lround(alpha / (kIconSupersample * kIconSupersample) * 255.0f));
    }
  return icon;
}

std::optional<Bitmap> Renderer::RenderTemplateIcon(const std::string& templateName, int size) {
  const auto key = std::make_pair(templateName, size);
  if (auto it = iconCache_.find(key); it != iconCache_.end()) return it->second;
  std::optional<Bitmap> icon;
  {
    // A scene that never goes live: the template's components are built but never woken.
    Scene studio(engine_, "IconStudio");
    if (SceneNode* model = SceneBuilder::Instantiate(engine_, studio, templateName)) {
      IconOptions options;
      options.size = size;
      icon = RenderIcon(*model, options);
    }
  }
  iconCache_.emplace(key, icon);
  return icon;
}

}  // namespace engine
