#pragma once
// Cars driving past the store: one every 3 to 10 seconds on a random road, from the "Traffic"
// pool, with lights on at night.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "src/floor/SkyTime.h"
#include "src/floor/TrafficCar.h"
#include "src/tern_library/common/PoolingObj.h"

namespace Game::Scripts::GamePlay {

class TrafficManager : public engine::Component {
 public:
  /// Car templates of the "Traffic" pool.
  std::vector<std::string> carTemplateNames;
  /// Road paths: each node's children are its waypoints.
  std::vector<engine::Ref<engine::SceneNode>> paths;
  /// Seconds to the next car.
  float timeCount = 0;
  engine::Ref<SkyTime> sky;

  template <class V>
  void VisitFields(V& v) {
    v("carTemplateNames", carTemplateNames);
    v("paths", paths);
    v("timeCount", timeCount);
    v("sky", sky);
  }

  /// Whether a car started at `hour` drives with its lights on.
  static bool LightsOnAt(float hour) { return hour < 6 || hour > 22; }
  /// Starts a car now; null when there is no template or road.
  TrafficCar* SpawnCar();
  /// A car at the end of its road goes back to the pool.
  void ReturnCar(TrafficCar& car);
  size_t carsDriving() const { return driving_; }

  void Start() override;
  void Update() override;

 private:
  Tern_Library::Common::PoolingObj<TrafficCar> pool_;
  size_t driving_ = 0;
};

}  // namespace Game::Scripts::GamePlay
