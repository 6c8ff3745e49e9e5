/*
 * Collects the street and store lamps once at Start, then on each Update turns the sky's hour into
 * a switch and a fade factor. Street lamps and glass materials take the factor; store lamps take
 * only the switch.
 */
#include "src/floor/MyLightManager.h"

#include <algorithm>

#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/Scene.h"
#include "src/floor/SkyTime.h"

namespace Game::Scripts::GamePlay {

// At 18.5 the factor is 1.5 * 0.25 = 0.375, and at 4 it is 0.5. Exactly 17 and exactly 6 count as
// day.
float MyLightManager::LampFactor(float hour, bool& night) {
  night = hour > 17 || hour < 6;
  if (hour > 17) return std::min((hour - 17) * 0.25f, 1.0f);
  if (hour < 6) return std::min((6 - hour) * 0.25f, 1.0f);
  return 0;
}

void MyLightManager::Start() {
  if (auto* root = lampsRoot.get())
    for (auto* light : root->GetComponentsInChildren<engine::Light>(true)) SpotLights.emplace_back(light);
  if (auto* root = storeLampsRoot.get())
    for (auto* light : root->GetComponentsInChildren<engine::Light>(true))
      if (light->type != engine::LightType::Directional) storeLamps_.emplace_back(light);
  if (!sky) sky = scene().FindComponent<SkyTime>();
  // Directional lights (sun, moon) are not lamps.
  std::erase_if(SpotLights,
                [](const engine::Ref<engine::Light>& l) { return !l || l->type == engine::LightType::Directional; });
  // Paired with SpotLights by index, so it is filled after the erase; Update skips destroyed lamps
  // instead of erasing them.
  lightIntensity_.clear();
  for (auto& l : SpotLights) lightIntensity_.push_back(l->intensity);
}

void MyLightManager::Update() {
  const SkyTime* s = sky.get();
  if (!s) return;
  bool night = false;
  const float f = LampFactor(s->hour, night);
  for (size_t i = 0; i < SpotLights.size(); ++i) {
    engine::Light* lamp = SpotLights[i].get();
    if (!lamp) continue;
    lamp->SetEnabled(night);
    // Scales the recorded intensity, since scaling the current one would compound every frame.
    if (night) lamp->intensity = f * lightIntensity_[i];
  }
  for (auto& lamp : storeLamps_)
    if (engine::Light* l = lamp.get()) l->SetEnabled(night);
  if (lightMaterials.empty()) return;
  auto& registry = engine().RequireService<engine::RenderRegistry>();
  const engine::Colour glow = night ? engine::Colour(f, f, f, 1) : engine::Colour(0, 0, 0, 1);
  for (const auto& name : lightMaterials)
    if (engine::Material* m = registry.SharedMaterial(name)) m->emission = glow;
}

}  // namespace Game::Scripts::GamePlay
