#include "src/floor/LightManager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/Scene.h"

namespace Game::Scripts::GamePlay {

void LightManager::Start() {
  if (!ControlLights) return;
  SpotLights.clear();
  for (auto* light : scene().FindComponents<engine::Light>(true))
    if (light->type != engine::LightType::Directional) SpotLights.emplace_back(light);
}

void LightManager::Update() {
  if (const SkyTime* s = sky.get()) TimeOfDay = std::clamp(s->hour, 0.0f, 24.0f) * 60;
  if (DayNightPreset.set()) {
    const float t = std::clamp(TimeOfDay / 1440.0f, 0.0f, 1.0f);
    if (auto* settings = renderSettings.get()) {
      if (!DayNightPreset.AmbientColour.keys.empty()) settings->ambient = DayNightPreset.AmbientColour.Evaluate(t);
      if (!DayNightPreset.FogColour.keys.empty()) settings->fogColour = DayNightPreset.FogColour.Evaluate(t);
      if (!DayNightPreset.InteriorColour.keys.empty())
        settings->interiorAmbient = DayNightPreset.InteriorColour.Evaluate(t);
    }
    // Midday is 0.5 of the day, midnight 0 and 1.
    const float a = t <= 0.5f ? t : 1 - t;
    // The sky darkens with the hour whoever drives the sun (the scene's day-night controller
    // does, and this manager then has none of its own): full daylight from about 07:00 to
    // 17:00, a tenth of it from 19:00 to 05:00.
    if (auto* settings = renderSettings.get()) {
      const float g = 0.1f + 0.9f * std::clamp((a - 0.2f) / 0.09f, 0.0f, 1.0f);
      settings->skyTint = engine::Colour(g, g, g, 1);
    }
    engine::Light* sun = DirectionalLight.get();
    if (sun && sun->isActiveAndEnabled()) {
      sun->colour = DayNightPreset.DirectionalColour.Evaluate(t);
      sun->node().SetEulerAngles({t * 360 - 90, SunDirection, 0});
      sun->intensity = a * 2.3f + 0.1f;
    }
    if (!LampPreset.DirectionalColour.keys.empty())
      for (auto& lamp : SpotLights)
        if (engine::Light* l = lamp.get(); l && l->isActiveAndEnabled())
          l->colour = LampPreset.DirectionalColour.Evaluate(t);
  }
  if (CanUpdate && !sky) TimeOfDay = std::min(1440.0f, TimeOfDay + time().deltaTime() * TimeMultiplier * 0.25f);
}

}  // namespace Game::Scripts::GamePlay
