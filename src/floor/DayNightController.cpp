/*
 * Turns the sky's hour into a day fraction each frame and sets the angle and strength of both
 * lights from it.
 */
#include "src/floor/DayNightController.h"

#include <algorithm>

namespace Game::Scripts::GamePlay {

// Ramps up over 0.23-0.25 and down over 0.73-0.75; 0.24 gives 0.5.
float DayNightController::SunFactor(float day) {
  if (day <= 0.23f || day >= 0.75f) return 0;
  if (day < 0.25f) return (day - 0.23f) / 0.02f;
  if (day <= 0.73f) return 1;
  return 1 - (day - 0.73f) / 0.02f;
}

// Drops to 0 at 0.22 without a ramp, but fades in over 0.75-0.77.
float DayNightController::MoonFactor(float day) {
  if (day < 0.22f) return 1;
  if (day < 0.75f) return 0;  // 0.74-0.75 is left dark
  if (day < 0.77f) return (day - 0.75f) / 0.02f;
  return 1;
}

void DayNightController::Update() {
  if (const SkyTime* s = sky.get()) t = std::clamp(s->hour / 24.0f, 0.0f, 1.0f);
  engine::Light* sunLight = sun.get();
  engine::Light* moonLight = moon.get();
  if (!sunLight || !moonLight) return;
  // Pitch is 0 at t 0.25 and 90 at noon; the moon's is its negative.
  sunLight->node().SetLocalEulerAngles({t * 360 - 90, t * 180 - 90, 0});
  moonLight->node().SetLocalEulerAngles({-(t * 360 - 90), 0, 0});
  if (!gradient.keys.empty()) sunLight->colour = gradient.Evaluate(t);
  sunLight->intensity = SunFactor(t) * maxSunIntensity;
  moonLight->intensity = MoonFactor(t) * maxMoonIntensity;
}

}  // namespace Game::Scripts::GamePlay
