#pragma once
// A light: the sun or moon (directional, shining along the node's forward axis) or a lamp
// (point, or spot along the forward axis). Switched on and off by enabling the component.
#include <array>

#include "engine/core/Math.h"
#include "engine/graphics/NamedEnum.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

inline constexpr std::array<const char*, 3> kLightTypeNames{"directional", "point", "spot"};

template <>
struct JsonCodec<LightType> {
  static Json Write(LightType v, JsonWriteContext&) { return NamedEnumCodec<LightType, 3>::Write(v, kLightTypeNames); }
  static void Read(const Json& j, LightType& v, JsonReadContext& ctx) {
    NamedEnumCodec<LightType, 3>::Read(j, v, ctx, kLightTypeNames);
  }
};

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Colour colour{1, 1, 1, 1};
  float intensity = 1;
  /// Distance at which a point or spot light has faded to nothing.
  float range = 10;
  /// Full opening angle of a spot light's cone, degrees.
  float spotAngle = 60;

  template <class V>
  void VisitFields(V& v) {
    v("type", type);
    v("colour", colour);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
  }

  /// Whether the light adds anything this frame (live, with intensity and, for lamps, range).
  bool contributes() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int registryIndex_ = -1;
};

}  // namespace engine
