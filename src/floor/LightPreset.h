#pragma once
// Colours of the day for the time-of-day lighting: gradients over the day (0 at midnight).
#include "engine/graphics/Gradient.h"

namespace Game::Scripts::GamePlay {

struct LightPreset {
  engine::Gradient AmbientColour;
  engine::Gradient DirectionalColour;
  engine::Gradient FogColour;
  /// The light of the room inside the building (RenderSettings::interiorAmbient): neutral at
  /// every hour, so a sunset or the night outside does not colour the shelves.
  engine::Gradient InteriorColour;
  template <class V>
  void VisitFields(V& v) {
    v("AmbientColour", AmbientColour);
    v("DirectionalColour", DirectionalColour);
    v("FogColour", FogColour);
    v("InteriorColour", InteriorColour);
  }
  bool set() const { return !AmbientColour.keys.empty() || !DirectionalColour.keys.empty() || !FogColour.keys.empty(); }
};

}  // namespace Game::Scripts::GamePlay
