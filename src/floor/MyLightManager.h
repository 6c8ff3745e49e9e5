#pragma once
// The street lamps fade in from 17:00 to 21:00 and out from 02:00 to 06:00, and the lamp glass
// glows with them. The store's own lamps are switched, not faded: full on while the street lamps
// burn, off in daylight, when the windows light the room.
#include <string>
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/scene/Component.h"
#include "src/floor/SkyTime.h"

namespace Game::Scripts::GamePlay {

class MyLightManager : public engine::Component {
 public:
  /// The lamps; lights found below `lampsRoot` are added to them.
  std::vector<engine::Ref<engine::Light>> SpotLights;
  engine::Ref<engine::SceneNode> lampsRoot;
  /// The store's ceiling lamps.
  engine::Ref<engine::SceneNode> storeLampsRoot;
  /// Shared lamp-glass materials (resources/materials/<name>.json) whose emission follows.
  std::vector<std::string> lightMaterials;
  engine::Ref<SkyTime> sky;

  template <class V>
  void VisitFields(V& v) {
    v("SpotLights", SpotLights);
    v("lampsRoot", lampsRoot);
    v("storeLampsRoot", storeLampsRoot);
    v("lightMaterials", lightMaterials);
    v("sky", sky);
  }

  /// The lamps' share of full intensity at an hour; `night` tells whether they burn at all.
  static float LampFactor(float hour, bool& night);

  void Start() override;
  void Update() override;

 private:
  std::vector<float> lightIntensity_;
  std::vector<engine::Ref<engine::Light>> storeLamps_;
};

}  // namespace Game::Scripts::GamePlay
