#pragma once
// The sun and the moon: their angles, the sun's colour and both strengths over the day.
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Light.h"
#include "engine/scene/Component.h"
#include "src/floor/SkyTime.h"

namespace Game::Scripts::GamePlay {

class DayNightController : public engine::Component {
 public:
  engine::Ref<engine::Light> sun;
  engine::Ref<engine::Light> moon;
  engine::Gradient gradient;
  float maxSunIntensity = 1;
  float maxMoonIntensity = 0.25f;
  /// Fraction of the day, 0 to 1; taken from the sky's hour when wired.
  float t = 0.5f;
  engine::Ref<SkyTime> sky;

  template <class V>
  void VisitFields(V& v) {
    v("sun", sun);
    v("moon", moon);
    v("gradient", gradient);
    v("maxSunIntensity", maxSunIntensity);
    v("maxMoonIntensity", maxMoonIntensity);
    v("t", t);
    v("sky", sky);
  }

  /// The sun's share of its strength at day fraction `t`.
  static float SunFactor(float t);
  /// The moon's share of its strength at day fraction `t`.
  static float MoonFactor(float t);

  void Update() override;
};

}  // namespace Game::Scripts::GamePlay
