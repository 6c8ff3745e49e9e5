#pragma once
// The live render data of an engine: mesh renderers, lights, outlines and render settings
// register themselves while enabled, so drawing never walks the scene graph. Also holds the
// last frame's statistics and the icon hook the renderer installs in window mode.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderStats.h"

namespace engine {

class Light;
class MeshRenderer;
struct MeshPart;
class Outline;
class RenderSettings;

class RenderRegistry : public EngineService {
 public:
  explicit RenderRegistry(Engine& engine) : engine_(engine) {}

  /// Live mesh renderers that move or change (drawn as instances each frame).
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  /// Live static mesh renderers (MeshRenderer::isStatic), merged into the static geometry.
  const std::vector<MeshRenderer*>& staticRenderers() const { return staticRenderers_; }
  /// Changes whenever a static renderer goes live or away.
  uint64_t staticVersion() const { return staticVersion_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Outline*>& outlines() const { return outlines_; }
  /// The settings in force: the earliest enabled live RenderSettings, or null for defaults.
  RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

  /// A shared material by name (resources/materials/<name>.json), loaded once; null (logged
  /// once) when it cannot be read. Changing it changes every part that names it.
  Material* SharedMaterial(const std::string& name);
  /// The material a part draws with: its shared material when it names one that loads, else
  /// its own.
  const Material& MaterialOf(const MeshPart& part);

  RenderStats& stats() { return stats_; }
  const RenderStats& stats() const { return stats_; }

  /// Renders a template's model to a square RGBA image of `size` pixels.
  using IconRenderer = std::function<std::optional<Bitmap>(const std::string& templateName, int size)>;
  /// Installed by the renderer while it lives; empty to remove.
  void SetIconRenderer(IconRenderer renderer) { iconRenderer_ = std::move(renderer); }
  /// The icon of a template, or nothing headless (no renderer) or when it cannot be drawn.
  std::optional<Bitmap> RenderTemplateIcon(const std::string& templateName, int size = 128) const;

  // Called by the components as they are enabled and disabled.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Outline& o);
  void Remove(Outline& o);
  void Add(RenderSettings& s);
  void Remove(RenderSettings& s);

 private:
  // Each item keeps its position in its list, so removal is constant time (the last item moves
  // into the gap; order carries no meaning).
  template <class T>
  static void Insert(std::vector<T*>& list, T& item);
  template <class T>
  static bool Erase(std::vector<T*>& list, T& item);

  Engine& engine_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<MeshRenderer*> staticRenderers_;
  uint64_t staticVersion_ = 0;
  std::vector<Light*> lights_;
  std::vector<Outline*> outlines_;
  std::vector<RenderSettings*> settings_;
  std::unordered_map<std::string, Material*> sharedMaterials_;
  RenderStats stats_;
  IconRenderer iconRenderer_;
};

}  // namespace engine
