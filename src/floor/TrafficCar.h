#pragma once
// A car on a road path: drives its waypoints at a fixed speed from the start, then goes back to
// the traffic pool. Its lights are every light below it.
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class TrafficManager;

class TrafficCar : public engine::Component {
 public:
  /// Starts over at the first waypoint of `path` (its children, in order).
  void Drive(engine::SceneNode& path, float speed, bool lightsOn, TrafficManager& manager);
  bool lightsOn() const { return lightsOn_; }
  float speed() const { return speed_; }

  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::Light>> lights_;
  std::vector<engine::Vec3> points_;
  engine::Ref<TrafficManager> manager_;
  size_t next_ = 1;
  float speed_ = 0;
  bool lightsOn_ = false;
  bool driving_ = false;
};

}  // namespace Game::Scripts::GamePlay
