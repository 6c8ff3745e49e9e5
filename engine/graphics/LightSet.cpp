/*
 * Turns light components into plain shading data and picks the ones a frame uses. Collect walks
 * the registry, converts directional lights at once and gathers lamps as candidates first, so From
 * runs only for lamps that survive the cut. Set takes ready-made lists instead; both replace the
 * previous contents and hold to the same upper limits.
 */
#include "engine/graphics/LightSet.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/SceneNode.h"

namespace engine {

LightData LightSet::From(const Light& light) {
  LightData d;
  d.type = light.type;
  d.position = light.node().position();
  d.direction = glm::normalize(light.node().forward());
  d.colour = Vec3(light.colour.r, light.colour.g, light.colour.b) * light.intensity;
  d.range = light.range;
  if (light.type == LightType::Spot) {
    // `spotAngle` spans the whole cone, so 60 degrees gives an outer half angle of 30 (cosine
    // 0.866) and an inner one of 24 (0.914). The clamp keeps the half angle below 90 degrees.
    const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
    d.cosOuter = std::cos(half);
    // A soft rim: the last fifth of the cone fades out.
    d.cosInner = std::cos(half * 0.8f);
  }
  return d;
}

void LightSet::Collect(const RenderRegistry& registry, const Frustum& view, const Vec3& cameraPosition, int maxLocal) {
  directional_.clear();
  local_.clear();
  struct Candidate {
    float distance;
    float intensity;
    const Light* light;
  };
  std::vector<Candidate> candidates;
  for (const Light* light : registry.lights()) {
    if (!light->contributes()) continue;
    if (light->type == LightType::Directional) {
      directional_.push_back(From(*light));
      continue;
    }
    const Vec3 p = light->node().position();
    // The test uses the lamp's reach, so a lamp outside the view whose light may enter it is kept.
    if (!view.IntersectsSphere(p, light->range)) continue;
    // Distance is measured to the edge of the reach: 12 units away with a range of 10 ranks as 2.
    // A camera within range gives 0, and among such lamps the intensity decides.
    candidates.push_back({std::max(0.0f, glm::length(p - cameraPosition) - light->range), light->intensity, light});
  }
  const size_t keep = static_cast<size_t>(std::clamp(maxLocal, 0, kMaxLocal));
  const auto nearer = [](const Candidate& a, const Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.intensity > b.intensity;
  };
  // Only the lamps that are kept need to be in order, so the rest are not sorted.
  if (candidates.size() > keep) {
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end(),
                      nearer);
    candidates.resize(keep);
  } else {
    std::sort(candidates.begin(), candidates.end(), nearer);
  }
  for (const auto& c : candidates) local_.push_back(From(*c.light));
  const auto brightness = [](const LightData& l) { return l.colour.x + l.colour.y + l.colour.z; };
  // Sorting before the cut keeps the brightest; equally bright lights stay in registry order.
  std::stable_sort(directional_.begin(), directional_.end(),
                   [&](const LightData& a, const LightData& b) { return brightness(a) > brightness(b); });
  if (directional_.size() > kMaxDirectional) directional_.resize(kMaxDirectional);
}

void LightSet::Set(std::vector<LightData> directional, std::vector<LightData> local) {
  directional_ = std::move(directional);
  local_ = std::move(local);
  // Nothing is sorted here, so the cut drops whatever the caller put last.
  if (directional_.size() > kMaxDirectional) directional_.resize(kMaxDirectional);
  if (local_.size() > kMaxLocal) local_.resize(kMaxLocal);
}

}  // namespace engine
