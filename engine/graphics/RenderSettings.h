#pragma once
// The look of a scene's surroundings: ambient light, the sky and fog. The time-of-day code
// changes these every frame; the renderer reads the first live one (else the defaults).
#include <array>

#include "engine/core/Math.h"
#include "engine/graphics/NamedEnum.h"
#include "engine/scene/Component.h"

namespace engine {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

inline constexpr std::array<const char*, 4> kFogModeNames{"off", "linear", "exponential", "exponentialSquared"};

template <>
struct JsonCodec<FogMode> {
  static Json Write(FogMode v, JsonWriteContext&) { return NamedEnumCodec<FogMode, 4>::Write(v, kFogModeNames); }
  static void Read(const Json& j, FogMode& v, JsonReadContext& ctx) {
    NamedEnumCodec<FogMode, 4>::Read(j, v, ctx, kFogModeNames);
  }
};

class RenderSettings : public Component {
 public:
  /// Light reaching every surface from all around, outdoors.
  Colour ambient{0.45f, 0.45f, 0.5f, 1};
  /// The inside of the building: a box of `interiorSize` around `interiorCentre` (size 0: no
  /// inside). In it surfaces take `interiorAmbient`, the light of the room, and the sun and moon
  /// reach it only where shadows are drawn and let them in (without shadows the roof keeps them
  /// out, so a sunset does not paint the shelves).
  Vec3 interiorCentre{0};
  Vec3 interiorSize{0};
  Colour interiorAmbient{0.5f, 0.5f, 0.5f, 1};
  /// Sky straight up and at the horizon; the background blends between them.
  Colour skyColour{0.36f, 0.58f, 0.86f, 1};
  Colour horizonColour{0.78f, 0.86f, 0.94f, 1};
  /// Multiplies the whole sky (night darkens it).
  Colour skyTint{1, 1, 1, 1};
  FogMode fogMode = FogMode::Off;
  Colour fogColour{0.75f, 0.82f, 0.9f, 1};
  /// Exponential fog per world unit.
  float fogDensity = 0.01f;
  /// Linear fog starts at `fogStart` and is full at `fogEnd`, in world units from the camera.
  float fogStart = 30;
  float fogEnd = 150;

  template <class V>
  void VisitFields(V& v) {
    v("ambient", ambient);
    v("interiorCentre", interiorCentre);
    v("interiorSize", interiorSize);
    v("interiorAmbient", interiorAmbient);
    v("skyColour", skyColour);
    v("horizonColour", horizonColour);
    v("skyTint", skyTint);
    v("fogMode", fogMode);
    v("fogColour", fogColour);
    v("fogDensity", fogDensity);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
