#pragma once
// Time-of-day lighting: ambient and fog colours from the day's gradients, the sun's colour, angle
// and strength, the sky's tint, and the lamps' colour. It follows the day clock's hour when wired
// to the sky; otherwise it keeps its own time of day.
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Component.h"
#include "src/floor/LightPreset.h"
#include "src/floor/SkyTime.h"

namespace Game::Scripts::GamePlay {

class LightManager : public engine::Component {
 public:
  engine::Ref<engine::Light> DirectionalLight;
  LightPreset DayNightPreset;
  LightPreset LampPreset;
  std::vector<engine::Ref<engine::Light>> SpotLights;
  /// Minutes, 0 to 1440.
  float TimeOfDay = 0;
  float SunDirection = 170;
  float TimeMultiplier = 1;
  bool ControlLights = true;
  bool CanUpdate = false;
  engine::Ref<engine::RenderSettings> renderSettings;
  /// When set, the time of day is the day clock's hour.
  engine::Ref<SkyTime> sky;

  template <class V>
  void VisitFields(V& v) {
    v("DirectionalLight", DirectionalLight);
    v("DayNightPreset", DayNightPreset);
    v("LampPreset", LampPreset);
    v("TimeOfDay", TimeOfDay);
    v("SunDirection", SunDirection);
    v("TimeMultiplier", TimeMultiplier);
    v("ControlLights", ControlLights);
    v("CanUpdate", CanUpdate);
    v("renderSettings", renderSettings);
    v("sky", sky);
  }

  void SetTimeOfDay(float minutes) { TimeOfDay = minutes; }
  float GetTimeOfDay() const { return TimeOfDay; }

  void Start() override;
  void Update() override;
};

}  // namespace Game::Scripts::GamePlay
