/*
 * Draws the scene with OpenGL, into the window, into a framebuffer the caller has bound, or into
 * small offscreen icons. For scene views PrepareView gathers camera, settings, lights, static
 * geometry and shadow maps into one ViewSetup, and DrawView then issues the passes in a fixed
 * order: opaque, static, sky, transparent, outlines. Icons fill their own ViewSetup and share
 * DrawView. A single instance buffer serves the shadow, scene and outline passes, so each upload
 * replaces what the pass before it left there. A view stamp tells UseProgram when a program's
 * uniforms are out of date.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/graphics/LightGrid.h"
#include "engine/graphics/LightSet.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderQuality.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ShadowProjection.h"
#include "engine/graphics/StaticGeometry.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuStaticGeometry.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LightTextures.h"
#include "engine/render/MeshPrograms.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMaps.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// PointInstances reads an instance as six vec4 attributes of 16 bytes each, 6 * 16 = 96; a new
// field in InstanceData has to change that loop and the shaders too.
static_assert(sizeof(InstanceData) == 96, "the instance layout the shaders read");
// Outline widths are given for a 720-pixel-high screen.
constexpr float kOutlineReferenceHeight = 720.0f;
// A 64-pixel icon is drawn at 128 x 128 and each 2 x 2 block is averaged into one pixel.
constexpr int kIconSupersample = 2;
// Point lamps cast shadows straight down over this opening.
constexpr float kLampShadowFov = 120.0f;
// The sun's shadow box reaches this deep along its rays, world units.
constexpr float kSunShadowDepth = 80.0f;
// Shadow lookups start this far off the surface along its normal, in texels of the sun's map.
constexpr float kSunNormalOffsetTexels = 1.5f;

Vec3 Rgb(const Colour& c) {
  return {c.r, c.g, c.b};
}

// Points the per-instance attributes of the bound vertex array at a batch's slice.
void PointInstances(GLuint buffer, uint32_t firstInstance) {
  // The draw calls used here take no first instance, so the pointers are moved instead: for
  // firstInstance 10 the base is 960 bytes, and attribute 6 (k = 2) starts at 992.
  // glVertexAttribPointer records the buffer bound at this moment, and the caller must have bound
  // the mesh's vertex array already.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint k = 0; k < 6; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 16 * k));
}

// Replaces the buffer's whole storage, so draws already issued keep their old data, while any draw
// issued later sees only the new instances. A pass must finish its draws before another one
// uploads.
void UploadInstances(GLuint buffer, const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
               GL_STREAM_DRAW);
}

// The steady clock never runs backwards, so differences of two readings are valid durations; the
// value itself has no meaning as a time of day.
double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Owns the GL side of the renderer. Its destructor makes GL calls, so the context must still be
// current when the Renderer goes away.
struct Renderer::Gl {
  MeshPrograms programs;
  std::unique_ptr<GlProgram> sky;
  std::unique_ptr<GlProgram> outline;
  GpuMeshCache meshes;
  TextureCache textures;
  LightTextures lightTextures;
  StaticGeometry staticGeometry;
  GpuStaticGeometry gpuStatic;
  ShadowMaps shadows;
  SceneTarget target;
  GLuint instanceBuffer = 0;
  // A core profile refuses to draw without a vertex array bound, even when the vertex shader reads
  // no attributes, as with the sky.
  GLuint emptyVao = 0;
  GLuint iconFbo = 0, iconColour = 0, iconDepth = 0;
  // Side length the icon renderbuffers were last allocated for, in drawn pixels; 0 makes
  // RenderIcon set up their storage again.
  int iconFboSize = 0;
  // Raised before each view is drawn, so it is at least 1 while drawing and cannot equal the 0 a
  // new MeshProgram starts with.
  unsigned long long viewStamp = 0;
  // Numbers of the frame in progress; RenderFrame publishes them to the registry once the frame is
  // done.
  RenderStats counting;
  // Stands in when the registry has no settings.
  RenderSettings defaultSettings;

  explicit Gl(std::filesystem::path assets) : textures(std::move(assets)) {}
  ~Gl() {
    // Deleting name 0 is ignored by GL, so this also holds when Create gave up before making these
    // objects.
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    if (iconFbo) {
      glDeleteFramebuffers(1, &iconFbo);
      glDeleteRenderbuffers(1, &iconColour);
      glDeleteRenderbuffers(1, &iconDepth);
    }
  }
};

// Everything one view needs while it is drawn. The defaults describe a bare view without sky,
// static geometry, fog or interior, which is what RenderIcon starts from.
struct Renderer::ViewSetup {
  Mat4 viewProj{1};
  Vec3 cameraPosition{0};
  int width = 1;
  int height = 1;
  LightSet lights;
  LightGrid grid;
  Vec3 ambient{0.45f};
  Vec3 interiorAmbient{0.5f};
  // No inside: the lower corner above the upper one.
  Vec3 interiorMin{1e9f}, interiorMax{-1e9f};
  FogMode fog = FogMode::Off;
  Vec3 fogColour{0};
  Vec3 fogParams{0};
  // Starts from the quality level and is then cut down to what the view really has; UseProgram
  // adds the static and textured flags for each batch.
  shaders::MeshOptions options;
  bool drawStatic = false;
  bool drawSky = false;
  Colour clear = Colour::Black();
  Vec3 skyColour{0}, horizonColour{0}, skyTint{1};
  Mat4 sunShadowMatrix{1};
  Vec3 sunShadowParams{0};
  // Entry k belongs to shadowLampMatrix[k] and to tile k of the lamp shadow map, so the order must
  // not change once the maps are drawn.
  std::vector<LightData> shadowLamps;
  Mat4 shadowLampMatrix[ShadowMaps::kLampTiles];
  float lampShadowTexel = 0;
};

Renderer::Renderer(Engine& engine)
    : engine_(engine),
      gl_(std::make_unique<Gl>(engine.assets().root())),
      queue_(std::make_unique<RenderQueue>()),
      outlineQueue_(std::make_unique<RenderQueue>()),
      shadowQueue_(std::make_unique<RenderQueue>()) {}

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, std::string& error, bool attach) {
  // The version comes as major * 10 + minor, so 3.3 is 33, and a 3.2 context is reported as "3.2".
  // A context has to be current before Create is called.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer(engine));
  Gl& gl = *r->gl_;
  // The variants of the default level are built now, so a driver that refuses them fails here.
  shaders::MeshOptions options = r->OptionsFor(RenderQuality::ForLevel(engine.device().qualityLevel));
  // All four pairs of vertex source and texturing are built, since a scene may mix them.
  for (bool staticGeometry : {false, true})
    for (bool textured : {false, true}) {
      options.staticGeometry = staticGeometry;
      options.textured = textured;
      if (!gl.programs.Get(options, error)) return nullptr;
    }
  gl.sky = GlProgram::Build("sky", shaders::SkyVertex(), shaders::SkyFragment(), error);
  // The outline program is built only after the sky succeeded, so the single check below covers
  // both, and `error` keeps the message of the one that failed.
  if (gl.sky) gl.outline = GlProgram::Build("outline", shaders::OutlineVertex(), shaders::OutlineFragment(), error);
  if (!gl.outline) return nullptr;
  glGenBuffers(1, &gl.instanceBuffer);
  glGenVertexArrays(1, &gl.emptyVao);
  // The callbacks hold a plain pointer, which stays right when the unique_ptr is moved; the
  // destructor has to take both back. Without `attach` the caller runs RenderFrame itself.
  if (attach) r->systemId_ = engine.AddSystem(FramePhase::Render, 0, [raw = r.get()] { raw->RenderFrame(); });
  engine.RequireService<RenderRegistry>().SetIconRenderer(
      [raw = r.get()](const std::string& name, int size) { return raw->RenderTemplateIcon(name, size); });
  LogInfo("renderer on {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return r;
}

Renderer::~Renderer() {
  // The id is set only when the renderer was attached.
  if (systemId_) engine_.RemoveSystem(systemId_);
  // The registry is looked up without requiring it, as it may be gone by now; the empty function
  // drops the callback that points to this object.
  if (auto* registry = engine_.Service<RenderRegistry>()) registry->SetIconRenderer({});
}

const RenderStats& Renderer::stats() const {
  return engine_.RequireService<RenderRegistry>().stats();
}

// Turns a quality level into shader options. Shadowed lamps are asked for only together with
// per-pixel lighting; PrepareView and DrawShadowMaps may lower the numbers later.
shaders::MeshOptions Renderer::OptionsFor(const RenderQuality& quality) {
  shaders::MeshOptions o;
  o.perPixelLamps = quality.perPixelLighting;
  o.lampSlots = quality.lampsPerSurface;
  o.sunShadow = quality.sunShadows;
  o.shadowTaps = quality.shadowTaps;
  o.shadowedLamps = quality.perPixelLighting ? quality.shadowedLamps : 0;
  return o;
}

// Draws the main camera's view into the window and publishes the frame's statistics. The image is
// not presented here; that is left to the caller.
void Renderer::RenderFrame() {
  const double start = NowMs();
  auto& registry = engine_.RequireService<RenderRegistry>();
  const Device& device = engine_.device();
  const int w = std::max(device.screenWidth, 1), h = std::max(device.screenHeight, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_->counting = {};
  if (const Camera* camera = Camera::Main()) {
    const RenderQuality quality = RenderQuality::ForLevel(device.qualityLevel);
    // The view is prepared first, so its shadow passes are over before the scene's own target is
    // set up.
    ViewSetup& v = PrepareView(*camera, w, h, quality);
    int drawWidth = w, drawHeight = h;
    gl_->target.Begin(w, h, quality.renderScale, quality.msaaSamples, drawWidth, drawHeight);
    // The target may be drawn at another size than the screen's. The viewport and the outline
    // widths follow the drawn size, while the projection keeps the screen's aspect.
    v.width = drawWidth;
    v.height = drawHeight;
    DrawView(v, *queue_, true);
    gl_->target.Finish();
  } else {
    // Nothing to look through (boot, loading): the sky colour alone.
    const RenderSettings* s = registry.settings();
    const Colour c = (s ? s : &gl_->defaultSettings)->horizonColour;
    glViewport(0, 0, w, h);
    glClearColor(c.r, c.g, c.b, 1);
    // glClear obeys the depth mask, so a mask left off would keep the old depth values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  RenderStats& stats = registry.stats();
  // The assignment below overwrites the whole struct, so the running frame count is carried across
  // by hand.
  const long frames = stats.frames + 1;
  stats = gl_->counting;
  stats.frames = frames;
  const double end = NowMs();
  // This is the time spent on the CPU preparing and issuing the frame; the GPU may still be
  // working on it.
  stats.renderMs = end - start;
  // Measured from start to start, so it includes everything done between two frames; a negative
  // lastFrameAt_ means there was no earlier frame, which gives 0.
  stats.frameMs = lastFrameAt_ < 0 ? 0 : start - lastFrameAt_;
  lastFrameAt_ = start;
}

// Draws a camera into whatever framebuffer the caller has bound, at the given size and without the
// scene target's scaling.
void Renderer::RenderView(const Camera& camera, int width, int height) {
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  ViewSetup& v = PrepareView(camera, width, height, RenderQuality::ForLevel(engine_.device().qualityLevel));
  // The shadow passes inside PrepareView can leave another framebuffer bound, so the caller's is
  // put back before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  DrawView(v, *queue_, true);
}

// Fills the shared ViewSetup for a camera, draws its shadow maps and builds the main queue. The
// returned reference is to one object reused by each call, so a view has to be drawn before the
// next one is prepared.
Renderer::ViewSetup& Renderer::PrepareView(const Camera& camera, int width, int height, const RenderQuality& quality) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  Gl& gl = *gl_;
  if (!view_) view_ = std::make_unique<ViewSetup>();
  ViewSetup& v = *view_;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  // The projection follows the target's own shape, which need not be the screen's.
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  Mat4 proj;
  if (camera.orthographic) {
    // orthographicSize is half the view's height: 5 at an aspect of 16:9 shows 10 units up and
    // about 17.8 across.
    const float hh = camera.orthographicSize, hw = hh * aspect;
    proj = glm::orthoLH_NO(-hw, hw, -hh, hh, camera.nearClip, camera.farClip);
  } else {
    proj = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
  }
  v.viewProj = proj * camera.ViewMatrix();
  v.cameraPosition = camera.node().position();
  v.options = OptionsFor(quality);
  const RenderSettings* s = registry.settings();
  if (!s) s = &gl.defaultSettings;
  v.ambient = Rgb(s->ambient);
  v.interiorAmbient = Rgb(s->interiorAmbient);
  // An interior with a side of zero or less counts as none, and the inverted bounds then contain
  // no point.
  const bool hasInside = s->interiorSize.x > 0 && s->interiorSize.y > 0 && s->interiorSize.z > 0;
  v.interiorMin = hasInside ? s->interiorCentre - s->interiorSize * 0.5f : Vec3(1e9f);
  v.interiorMax = hasInside ? s->interiorCentre + s->interiorSize * 0.5f : Vec3(-1e9f);
  v.fog = s->fogMode;
  v.fogColour = Rgb(s->fogColour);
  v.fogParams = {s->fogDensity, s->fogStart, s->fogEnd};
  // Without scene settings there is no sky pass, and the camera's background colour remains where
  // nothing is drawn.
  v.drawSky = registry.settings() != nullptr;
  v.drawStatic = true;
  v.clear = camera.background;
  v.skyColour = Rgb(s->skyColour);
  v.horizonColour = Rgb(s->horizonColour);
  v.skyTint = Rgb(s->skyTint);
  // Needs the finished view-projection matrix and camera position, as both go into the choice of
  // lamps.
  v.lights.Collect(registry, Frustum::FromViewProjection(v.viewProj), v.cameraPosition, LightSet::kMaxLocal);

  // The nearest lamps cast shadows and are lit on their own; the rest go through the grid.
  const auto& local = v.lights.local();
  // With ten lamps collected and four shadowed ones asked for, the first four go to shadowLamps
  // and six to the grid. The number must not exceed ShadowMaps::kLampTiles, the size of the
  // per-lamp arrays here and in UseProgram.
  const size_t shadowed = std::min(local.size(), static_cast<size_t>(v.options.shadowedLamps));
  v.shadowLamps.assign(local.begin(), local.begin() + static_cast<std::ptrdiff_t>(shadowed));
  gridLamps_.assign(local.begin() + static_cast<std::ptrdiff_t>(shadowed), local.end());
  v.grid.Build(gridLamps_, quality.lampsPerSurface);
  // The grid refers to lamps by their position in gridLamps_, so Build and Upload must be given
  // the same list in the same order.
  gl.lightTextures.Upload(v.grid, gridLamps_);
  // In daylight the lamps are off: a variant without any lamp code.
  if (gridLamps_.empty()) v.options.lampSlots = 0;
  gl.counting.directionalLights = static_cast<int>(v.lights.directional().size());
  gl.counting.pointLights = static_cast<int>(local.size());

  // The CPU copy is brought up to date first, then its materials, and the changed range goes to
  // the GPU. This has to precede DrawShadowMaps, which draws the static geometry too.
  gl.staticGeometry.Refresh(registry);
  const StaticGeometry::Range changed = gl.staticGeometry.UpdateMaterials(registry);
  gl.gpuStatic.Sync(gl.staticGeometry, changed.first, changed.count);

  // Pixels covered by one world unit, for a perspective camera at a distance of one unit. At a
  // height of 1080, an orthographic size of 5 gives 108, and a 60 degree field of view gives 540 /
  // tan(30) = about 935.
  const float pixelsPerUnit =
      camera.orthographic ? static_cast<float>(v.height) * 0.5f / std::max(camera.orthographicSize, 1e-3f)
                          : static_cast<float>(v.height) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  DrawShadowMaps(v, quality, camera);
  queue_->SetDetail(pixelsPerUnit, quality.pixelsPerSide, camera.orthographic);
  outlineQueue_->SetDetail(pixelsPerUnit, quality.pixelsPerSide, camera.orthographic);
  queue_->Begin(v.viewProj, v.cameraPosition);
  queue_->AddRenderers(registry);
  queue_->Finish();
  gl.counting.culled = queue_->culled();
  return v;
}

// Draws the depth maps for the first directional light and the shadowed lamps, and corrects the
// view's options where a map cannot be had. It must run before DrawView, whose choice of program
// depends on those options.
void Renderer::DrawShadowMaps(ViewSetup& v, const RenderQuality& quality, const Camera& camera) {
  Gl& gl = *gl_;
  const auto& directional = v.lights.directional();
  const bool sun = v.options.sunShadow && !directional.empty();
  if (!sun && v.shadowLamps.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // With culling off, both sides of a surface write depth, so thin or open shapes cast a shadow
  // whichever way they face.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more so on steep slopes, so that a lit surface
  // does not shadow itself through rounding.
  glPolygonOffset(1.5f, 3.0f);
  if (sun) {
    // The box sits a little ahead of the camera, where most of what it sees is.
    const float reach = quality.sunShadowReach;
    const Vec3 centre = v.cameraPosition + camera.node().forward() * (reach * 0.5f);
    const Mat4 lightViewProj =
        ShadowProjection::Sun(directional[0].direction, centre, reach, quality.sunShadowSize, kSunShadowDepth);
    if (gl.shadows.BeginSun(quality.sunShadowSize)) {
      DrawCasters(lightViewProj, centre);
      v.sunShadowMatrix = ShadowProjection::ToTexture() * lightViewProj;
      const float texel = 1.0f / static_cast<float>(quality.sunShadowSize);
      // The first two values are one texel in texture space, the third the normal offset in world
      // units. A reach of 40 with a 2048 map gives 80 / 2048 = 0.039 units a texel, times 1.5 =
      // 0.059.
      v.sunShadowParams = Vec3(texel, texel, 2 * reach * texel * kSunNormalOffsetTexels);
    } else {
      // The sun still lights the view, only through the variant without its shadow lookup.
      v.options.sunShadow = false;
    }
  }
  for (size_t k = 0; k < v.shadowLamps.size(); ++k) {
    const Mat4 lightViewProj = ShadowProjection::Lamp(v.shadowLamps[k], kLampShadowFov);
    if (!gl.shadows.BeginLampTile(static_cast<int>(k), quality.lampShadowSize)) {
      // Without a map the lamps still light, through the grid's own path, unshadowed.
      v.options.shadowedLamps = 0;
      // One failed tile gives up lamp shadows for the whole view, including tiles already drawn,
      // so no program has to mix mapped and unmapped lamps.
      break;
    }
    DrawCasters(lightViewProj, v.shadowLamps[k].position);
    v.shadowLampMatrix[k] = ShadowProjection::ToTexture() * lightViewProj;
  }
  // The lamp map holds two tiles a side, so it is 2 * lampShadowSize texels wide and high.
  v.lampShadowTexel = 1.0f / static_cast<float>(2 * quality.lampShadowSize);
  if (v.options.shadowedLamps == 0 && !v.shadowLamps.empty()) {
    // The lamps go back in front, which restores the order they were collected in. Grid and
    // textures are then rebuilt, because the lamp numbers have shifted, and the lamp slots are set
    // again, as they were 0 if the grid had been empty.
    gridLamps_.insert(gridLamps_.begin(), v.shadowLamps.begin(), v.shadowLamps.end());
    v.shadowLamps.clear();
    v.grid.Build(gridLamps_, quality.lampsPerSurface);
    gl.lightTextures.Upload(v.grid, gridLamps_);
    v.options.lampSlots = quality.lampsPerSurface;
  }
  // The variant follows the lamps really mapped: with four allowed and two found, the one for two
  // is used.
  v.options.shadowedLamps = static_cast<int>(v.shadowLamps.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The colour mask has to be opened again, or later passes would draw nothing visible.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws the depth of all that casts a shadow into the map the caller has begun: the static
// geometry first, then the moving parts in instanced batches. It uses shadowQueue_, so the main
// view's queue is left alone.
void Renderer::DrawCasters(const Mat4& lightViewProj, const Vec3& eye) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  Gl& gl = *gl_;
  std::string error;
  if (GlProgram* p = gl.programs.Depth(true, error); p && gl.gpuStatic.Bind()) {
    p->Use();
    glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    // Depth does not depend on material, so all static batches go out in a single call over the
    // whole index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gl.staticGeometry.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++gl.counting.drawCalls;
  }
  GlProgram* p = gl.programs.Depth(false, error);
  if (!p) {
    LogError("shadow program: {}", error);
    return;
  }
  RenderQueue& q = *shadowQueue_;
  // Shadows are soft enough that round shapes need few sides.
  q.SetDetail(0, 0);
  q.Begin(lightViewProj, eye);
  q.AddRenderers(registry, true);
  q.Finish();
  if (q.instances().empty()) return;
  p->Use();
  glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
  UploadInstances(gl.instanceBuffer, q.instances());
  // Only the opaque list is drawn, so moving parts that are see-through cast no shadow.
  for (const DrawBatch& b : q.opaque()) {
    const GpuMesh& mesh = gl.meshes.Get(b.key.mesh);
    glBindVertexArray(mesh.vao);
    PointInstances(gl.instanceBuffer, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++gl.counting.drawCalls;
  }
  glBindVertexArray(0);
}

// Draws a prepared view into the bound framebuffer. The caller picks the framebuffer, and the lamp
// textures must hold this view's grid.
void Renderer::DrawView(const ViewSetup& v, RenderQueue& queue, bool withOutlines) {
  Gl& gl = *gl_;
  // A new stamp makes each program load its uniforms again on first use in this view, even if the
  // same ViewSetup is drawn twice.
  ++gl.viewStamp;
  glViewport(0, 0, v.width, v.height);
  // glClear is limited by the scissor box and by the colour, depth and stencil masks, so all of
  // them are opened before it.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(v.clear.r, v.clear.g, v.clear.b, v.clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Lamp and shadow textures have units of their own, and the batches below rebind only the
  // surface unit, so binding them once a view is enough.
  gl.lightTextures.Bind();
  gl.shadows.Bind();

  glEnable(GL_DEPTH_TEST);
  // The sky lies at the far plane, the very depth the buffer was cleared to; a strict less-than
  // test would reject it.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind (b - a) x (c - a) outwards; in the left-handed world that is clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Moving parts first, near to far, then the building: walls and floor behind the shelves are
  // rejected by depth instead of shaded.
  DrawBatches(queue, v, false);
  if (v.drawStatic) DrawStatic(v);
  // The sky after the opaque meshes, at the far plane: only the pixels they left are shaded.
  if (v.drawSky) {
    // The sky leaves the depth buffer as it is, and culling is off so that its triangle may wind
    // either way.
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
    // Three vertices without any buffer: the vertex shader makes the triangle itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl.counting.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }
  // See-through batches blend with what is behind them, so the opaque meshes, the building and the
  // sky must be there already.
  DrawBatches(queue, v, true);
  // Outlines come last because DrawOutlines uploads its own instances over those the transparent
  // batches still needed.
  if (withOutlines) DrawOutlines(v);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

// Binds the right variant for a batch and returns it, or logs and returns null, in which case the
// callers leave the batch out. Uniforms are loaded only the first time a program is used in a
// view.
MeshProgram* Renderer::UseProgram(const ViewSetup& v, bool staticGeometry, bool textured) {
  Gl& gl = *gl_;
  shaders::MeshOptions options = v.options;
  options.staticGeometry = staticGeometry;
  options.textured = textured;
  std::string error;
  MeshProgram* m = gl.programs.Get(options, error);
  if (!m) {
    LogError("mesh program: {}", error);
    return nullptr;
  }
  m->program->Use();
  // Uniform values stay with their program, so within one view there is nothing left to set.
  if (m->viewStamp == gl.viewStamp) return m;
  m->viewStamp = gl.viewStamp;
  glUniformMatrix4fv(m->viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
  glUniform3fv(m->cameraPosition, 1, &v.cameraPosition[0]);
  glUniform3fv(m->ambient, 1, &v.ambient[0]);
  glUniform3fv(m->interiorAmbient, 1, &v.interiorAmbient[0]);
  glUniform3fv(m->interiorMin, 1, &v.interiorMin[0]);
  glUniform3fv(m->interiorMax, 1, &v.interiorMax[0]);
  Vec3 direction[LightSet::kMaxDirectional], colour[LightSet::kMaxDirectional];
  // The whole arrays are uploaded, so unused entries get a black light, which adds nothing, with a
  // direction of length one.
  for (int i = 0; i < LightSet::kMaxDirectional; ++i) {
    direction[i] = Vec3(0, -1, 0);
    colour[i] = Vec3(0);
  }
  const auto& dir = v.lights.directional();
  for (size_t i = 0; i < dir.size(); ++i) {
    direction[i] = dir[i].direction;
    colour[i] = dir[i].colour;
  }
  glUniform3fv(m->directionalDirection, LightSet::kMaxDirectional, &direction[0][0]);
  glUniform3fv(m->directionalColour, LightSet::kMaxDirectional, &colour[0][0]);
  glUniform1i(m->fogMode, static_cast<int>(v.fog));
  glUniform3fv(m->fogParams, 1, &v.fogParams[0]);
  glUniform3fv(m->fogColour, 1, &v.fogColour[0]);
  // The cell size goes over as its inverse, so finding a cell takes a multiplication instead of a
  // division.
  glUniform3f(m->gridParams, v.grid.origin().x, v.grid.origin().y, 1.0f / v.grid.cellSize());
  glUniform2i(m->gridSize, v.grid.width(), v.grid.depth());
  glUniformMatrix4fv(m->sunShadowMatrix, 1, GL_FALSE, &v.sunShadowMatrix[0][0]);
  glUniform3fv(m->sunShadowParams, 1, &v.sunShadowParams[0]);
  const auto count = static_cast<GLsizei>(v.shadowLamps.size());
  if (count > 0) {
    Vec4 position[ShadowMaps::kLampTiles], lampColour[ShadowMaps::kLampTiles], lampDirection[ShadowMaps::kLampTiles];
    Vec4 tile[ShadowMaps::kLampTiles];
    for (GLsizei k = 0; k < count; ++k) {
      LightTextures::Pack(v.shadowLamps[static_cast<size_t>(k)], position[k], lampColour[k], lampDirection[k]);
      // Offset and size of the lamp's quarter of the map: lamp 0 at (0, 0), lamp 1 at (0.5, 0),
      // lamp 2 at (0, 0.5), lamp 3 at (0.5, 0.5).
      tile[k] = Vec4(static_cast<float>(k % 2) * 0.5f, static_cast<float>(k >= 2) * 0.5f, 0.5f, 0.5f);
    }
    glUniform4fv(m->shadowLampPosition, count, &position[0][0]);
    glUniform4fv(m->shadowLampColour, count, &lampColour[0][0]);
    glUniform4fv(m->shadowLampDirection, count, &lampDirection[0][0]);
    glUniformMatrix4fv(m->shadowLampMatrix, count, GL_FALSE, &v.shadowLampMatrix[0][0][0]);
    glUniform4fv(m->shadowLampTile, count, &tile[0][0]);
    glUniform2f(m->lampShadowTexel, v.lampShadowTexel, v.lampShadowTexel);
  }
  return m;
}

// Draws the static geometry one material batch at a time. All batches share the vertex array bound
// here, so nothing in the loop may bind another.
void Renderer::DrawStatic(const ViewSetup& v) {
  Gl& gl = *gl_;
  if (!gl.gpuStatic.Bind()) return;
  for (const StaticGeometry::Batch& b : gl.staticGeometry.batches()) {
    // Texture 0 stands for none, both for an unnamed texture and for a lookup that returns 0, and
    // selects the untextured variant.
    const GLuint texture = b.texture.empty() ? 0 : gl.textures.Get(b.texture);
    if (!UseProgram(v, true, texture != 0)) continue;
    if (texture) {
      glActiveTexture(GL_TEXTURE0 + kUnitSurface);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    // The last argument is a byte offset into the bound index buffer: firstIndex 300 starts at
    // byte 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++gl.counting.drawCalls;
    ++gl.counting.batches;
    gl.counting.triangles += static_cast<int>(b.indexCount / 3);
  }
  glBindVertexArray(0);
}

// Draws the opaque or the transparent half of a queue. The opaque call has to come first even if
// it has no batches, since it uploads the instances for both, and no other upload may fall between
// the two.
void Renderer::DrawBatches(RenderQueue& queue, const ViewSetup& v, bool transparent) {
  Gl& gl = *gl_;
  const auto& instances = queue.instances();
  const auto& batches = transparent ? queue.transparent() : queue.opaque();
  // The opaque pass comes first and uploads the instances of both.
  if (!transparent && !instances.empty()) UploadInstances(gl.instanceBuffer, instances);
  if (batches.empty()) return;
  const auto draw = [&](const DrawBatch& b) {
    const GpuMesh& mesh = gl.meshes.Get(b.key.mesh);
    const std::string& name = queue.textureName(b.key.texture);
    const GLuint texture = name.empty() ? 0 : gl.textures.Get(name);
    if (!UseProgram(v, false, texture != 0)) return;
    if (texture) {
      glActiveTexture(GL_TEXTURE0 + kUnitSurface);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(mesh.vao);
    PointInstances(gl.instanceBuffer, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++gl.counting.drawCalls;
    // A mesh of 36 indices drawn 50 times counts as 12 * 50 = 600 triangles.
    gl.counting.triangles += mesh.indexCount / 3 * static_cast<int>(b.instanceCount);
    gl.counting.instances += static_cast<int>(b.instanceCount);
  };
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so see-through surfaces hide behind solid ones
    // without cutting each other out.
    glDepthMask(GL_FALSE);
  }
  // The batches are drawn in the queue's order, which matters for blending.
  for (const auto& b : batches) draw(b);
  if (transparent) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  gl.counting.batches += static_cast<int>(batches.size());
}

// Draws outlines in two steps: all outlined models are marked in the stencil buffer, then each is
// drawn again slightly enlarged, but only where no mark lies. What remains is a rim around the
// silhouettes.
void Renderer::DrawOutlines(const ViewSetup& v) {
  auto& registry = engine_.RequireService<RenderRegistry>();
  if (registry.outlines().empty()) return;
  Gl& gl = *gl_;
  RenderQueue& q = *outlineQueue_;
  GlProgram& p = *gl.outline;
  p.Use();
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
  const int extrudeLocation = p.Uniform("uExtrude"), colourLocation = p.Uniform("uColour");
  // Draws whatever q holds at the moment, so q must be filled and finished before each call. Both
  // lists are used, as a see-through part belongs to the silhouette too.
  const auto drawQueue = [&] {
    const auto& instances = q.instances();
    if (instances.empty()) return;
    UploadInstances(gl.instanceBuffer, instances);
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
  // Nothing to mark means nothing to outline, and leaving here comes before any state is changed.
  if (q.instances().empty()) return;
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // With the depth test off each covered pixel passes and gets the value 1, even behind a wall, so
  // outlines show through whatever stands in front.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // The marks are made at the model's true size; any extrusion here would eat into the rim.
  glUniform2f(extrudeLocation, 0, 0);
  drawQueue();

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // From here on only unmarked pixels are painted, and the zero write mask keeps the marks intact
  // for the outlines that follow.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilMask(0);
  const float scale = static_cast<float>(v.height) / kOutlineReferenceHeight;
  for (const Outline* o : registry.outlines()) {
    q.Begin(v.viewProj, v.cameraPosition);
    q.AddSubtree(registry, o->node());
    q.Finish();
    // A width of 3 on a 1080-pixel-high view becomes 3 * 1080 / 720 = 4.5 pixels; negative widths
    // count as 0.
    const float pixels = std::max(o->width, 0.0f) * scale;
    // Clip space is 2 units across, so 4.5 pixels on a width of 1920 are 2 * 4.5 / 1920 = about
    // 0.0047. Each axis has its own size, which keeps the rim equally wide in both directions.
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
  // The stencil write mask also governs glClear, so it is opened again along with the rest of the
  // state DrawView had set.
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Copies the window's back buffer at the device's screen size. It has to be called after the frame
// is drawn and before the swap, because a swap leaves the back buffer's contents undefined.
Bitmap Renderer::ReadBackBuffer() const {
  const Device& device = engine_.device();
  Bitmap image(std::max(device.screenWidth, 1), std::max(device.screenHeight, 1));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL delivers the bottom row first, while the image wants the top row first.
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

// Draws one model alone, in studio light, into a bitmap with alpha. The queue is filled twice:
// once with identity matrices to measure the model, then with the fitted camera. Returns nothing
// when the model has no instances to draw or the offscreen target cannot be used.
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
      // Each mesh is measured as a box of its size centred on its origin; transforming all eight
      // corners keeps the bounds right for rotated parts.
      const Vec3 half = b.key.mesh.size * 0.5f;
      for (uint32_t i = 0; i < b.instanceCount; ++i) {
        const Mat4 m = q.instances()[b.firstInstance + i].Model();
        for (int c = 0; c < 8; ++c) {
          // The three low bits of c pick the sides: c = 5 gives +x, -y, +z.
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
    // The corners are turned into the camera's axes, so extent holds the half width, half height
    // and half depth as the viewer sees them.
    extent = glm::max(extent, glm::abs(inverse * (corner - centre)));
  }
  // The larger half side sets a square view, so nothing is stretched: 0.5 with a padding of 0.1
  // gives 0.55. The floor keeps a flat or tiny model from producing an empty projection.
  const float half = std::max({extent.x, extent.y, 1e-3f}) * (1.0f + std::max(options.padding, 0.0f));
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const Vec3 eye = centre - forward * (extent.z + 1.0f);
  const Mat4 view = glm::inverse(glm::translate(Mat4(1), eye) * glm::mat4_cast(rotation));
  // The eye stands extent.z + 1 in front of the centre, which leaves one unit free before and
  // behind the model: with extent.z 0.5 the model fills depths 1 to 2 and the far plane is at 3.
  const Mat4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.01f, 2.0f * extent.z + 2.0f);

  const int size = std::clamp(options.size, 8, 1024);
  ViewSetup v;
  v.viewProj = proj * view;
  v.cameraPosition = eye;
  v.width = v.height = size * kIconSupersample;
  v.ambient = Vec3(0.5f);
  v.options.perPixelLamps = true;
  v.options.lampSlots = 1;
  v.clear = options.background;
  // A studio key light from the viewer's upper left, and a weak fill from the right.
  LightData key, fill;
  key.type = fill.type = LightType::Directional;
  // The directions are given in the camera's axes and turned with it, so the light falls the same
  // way for any view angles.
  key.direction = glm::normalize(rotation * Vec3(0.45f, -0.6f, 1.0f));
  key.colour = Vec3(0.7f);
  fill.direction = glm::normalize(rotation * Vec3(-0.8f, 0.1f, 0.6f));
  fill.colour = Vec3(0.2f);
  v.lights.Set({key, fill}, {});
  // No lamps: an empty grid, uploaded for this view (the frame's own was drawn already).
  v.grid.Build({}, 1);
  gl.lightTextures.Upload(v.grid, {});
  q.Begin(v.viewProj, eye, false);
  q.AddSubtree(registry, root, &root, true);
  q.Finish();

  // Storage is renewed only when the size differs from the last icon's; runs of equal sizes reuse
  // it.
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
    // Forgetting the size makes the next icon allocate and attach the storage again instead of
    // reusing a target that failed.
    gl.iconFboSize = 0;
    return std::nullopt;
  }
  // DrawView counts into the same numbers as the frame, so they are put aside and restored.
  const RenderStats saved = gl.counting;
  DrawView(v, q, false);
  gl.counting = saved;  // icons are not part of the frame's numbers
  Bitmap big(v.width, v.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, big.width, big.height, GL_RGBA, GL_UNSIGNED_BYTE, big.rgba.data());
  // Leaves the default framebuffer bound, whichever one was bound before.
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
          // Colour is weighted by alpha: one opaque pixel of red 200 among three clear ones sums
          // to 200 with alpha 1, so the result is red 200 with alpha 1 / 4 * 255, rounded to 64. A
          // plain average would give red 50.
          for (int c = 0; c < 3; ++c) rgb[c] += p[c] * a;
          alpha += a;
        }
      uint8_t* out = icon.Pixel(x, y);
      // A block that is clear throughout would divide by zero, so its colour is set to black.
      for (int c = 0; c < 3; ++c)
        out[c] = alpha > 0 ? static_cast<uint8_t>(std::min(rgb[c] / alpha + 0.5f, 255.0f)) : 0;
      out[3] = static_cast<uint8_t>(std::lround(alpha / (kIconSupersample * kIconSupersample) * 255.0f));
    }
  return icon;
}

// Gives the icon of a template, drawn once for each name and size and then served as a copy from
// iconCache_.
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
      // The model belongs to the studio scene, so it has to be drawn inside this block, before the
      // scene is destroyed.
      icon = RenderIcon(*model, options);
    }
  }
  // A failure is stored as well, so a template without a picture is not built again on each
  // request.
  iconCache_.emplace(key, icon);
  return icon;
}

}  // namespace engine
