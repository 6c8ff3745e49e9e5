#pragma once
// The lights of one frame: the directional lights and the lamps nearest the camera that can
// reach what it sees, flattened for the shaders.
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Light.h"

namespace engine {

class RenderRegistry;

/// One light as the shaders take it; `colour` already carries the intensity.
struct LightData {
  LightType type = LightType::Point;
  Vec3 position{0};
  /// The way the light travels (forward axis of its node).
  Vec3 direction{0, 0, 1};
  Vec3 colour{1};
  float range = 10;
  /// Cosines of the spot's outer and inner half-angles.
  float cosOuter = -1;
  float cosInner = -1;
};

class LightSet {
 public:
  static constexpr int kMaxDirectional = 2;
  static constexpr int kMaxLocal = 255;

  /// Collects the contributing lights of `registry`: up to kMaxDirectional directional lights,
  /// brightest first (the first casts the shadows), and up to `maxLocal` point and spot lights
  /// whose reach meets the view, nearest first.
  void Collect(const RenderRegistry& registry, const Frustum& view, const Vec3& cameraPosition, int maxLocal);
  /// Replaces the lights (icons use a fixed studio light).
  void Set(std::vector<LightData> directional, std::vector<LightData> local);

  const std::vector<LightData>& directional() const { return directional_; }
  const std::vector<LightData>& local() const { return local_; }

  /// The shader form of one light.
  static LightData From(const Light& light);

 private:
  std::vector<LightData> directional_;
  std::vector<LightData> local_;
};

}  // namespace engine
