#pragma once
// The OpenGL 3.3 forward renderer. Each frame (FramePhase::Render) it draws every live mesh
// renderer from the main camera: shadow maps where the quality level asks for them, opaque parts
// in instanced batches (one per unit mesh and texture), the static geometry with its baked
// occlusion, the sky, transparent parts far to near, then the outlines. Lamps reach a surface
// through a light grid, so each pixel or vertex shades only the few lamps near it. The quality
// level (Device::qualityLevel) is read every frame, so a change takes effect at once. It also renders models to small
// images (product icons) and reads the back buffer for screenshots. Needs a current GL context (see
// engine/platform/Window).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/LightSet.h"
#include "engine/graphics/RenderStats.h"

namespace engine {

class Camera;
class Engine;
class RenderQueue;
class SceneNode;
struct MeshProgram;
struct RenderQuality;
namespace shaders {
struct MeshOptions;
}

class Renderer {
 public:
  /// How a model is posed for its icon.
  struct IconOptions {
    int size = 128;
    /// The view's Euler angles in degrees: looking down a little, from the front right.
    Vec3 viewAngles{20, -30, 0};
    /// Room left around the model, as a share of its size.
    float padding = 0.08f;
    Colour background = Colour::Clear();
  };

  /// Builds the programs on the current context; null with `error` set when it cannot.
  /// With `attach` the renderer draws the main camera in every frame's Render phase.
  static std::unique_ptr<Renderer> Create(Engine& engine, std::string& error, bool attach = true);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws the main camera's view to the window (drawable size from Device); without a main
  /// camera, the sky colour of the settings.
  void RenderFrame();
  /// Draws `camera`'s view into the bound framebuffer of `width` x `height` pixels.
  void RenderView(const Camera& camera, int width, int height);
  /// The last frame's numbers (also kept in the RenderRegistry).
  const RenderStats& stats() const;

  /// The window's back buffer as drawn so far this frame (read before Present).
  Bitmap ReadBackBuffer() const;
  /// Writes the back buffer as a PNG; false with `error` set on failure.
  bool SaveScreenshot(const std::filesystem::path& path, std::string& error) const;

  /// The model of `root` and its descendants (their own active flags count, the scene's state
  /// does not) on a transparent square, or nothing when it has no mesh.
  std::optional<Bitmap> RenderIcon(const SceneNode& root, const IconOptions& options);
  std::optional<Bitmap> RenderIcon(const SceneNode& root) { return RenderIcon(root, IconOptions{}); }
  /// The icon of a template's model, built without waking its components; cached by name and
  /// size. Nothing when the template is missing or has no mesh.
  std::optional<Bitmap> RenderTemplateIcon(const std::string& templateName, int size = 128);

 private:
  struct Gl;
  struct ViewSetup;
  explicit Renderer(Engine& engine);
  static shaders::MeshOptions OptionsFor(const RenderQuality& quality);
  // Lights, static geometry, shadow maps and the frame's batches; leaves the shadow target bound.
  ViewSetup& PrepareView(const Camera& camera, int width, int height, const RenderQuality& quality);
  void DrawShadowMaps(ViewSetup& view, const RenderQuality& quality, const Camera& camera);
  void DrawCasters(const Mat4& lightViewProj, const Vec3& eye);
  void DrawView(const ViewSetup& view, RenderQueue& queue, bool withOutlines);
  MeshProgram* UseProgram(const ViewSetup& view, bool staticGeometry, bool textured);
  void DrawStatic(const ViewSetup& view);
  void DrawBatches(RenderQueue& queue, const ViewSetup& view, bool transparent);
  void DrawOutlines(const ViewSetup& view);

  Engine& engine_;
  std::unique_ptr<Gl> gl_;
  std::unique_ptr<RenderQueue> queue_;
  std::unique_ptr<RenderQueue> outlineQueue_;
  std::unique_ptr<RenderQueue> shadowQueue_;
  std::unique_ptr<ViewSetup> view_;
  std::vector<LightData> gridLamps_;
  std::map<std::pair<std::string, int>, std::optional<Bitmap>> iconCache_;
  int systemId_ = 0;
  double lastFrameAt_ = -1;
};

}  // namespace engine
