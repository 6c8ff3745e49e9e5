/*
 * Moves a car along waypoint positions copied when a trip begins, then hands it back to the
 * manager that started it. Drive resets the state of the trip, so one car can be driven many
 * times. Update advances the car each frame until the last point is reached.
 */
#include "src/floor/TrafficCar.h"

#include "engine/app/Time.h"
#include "src/core/SpeedBoost.h"
#include "src/floor/TrafficManager.h"

namespace Game::Scripts::GamePlay {

void TrafficCar::Awake() {
  for (auto* l : node().GetComponentsInChildren<engine::Light>(true)) lights_.emplace_back(l);
}

void TrafficCar::Drive(engine::SceneNode& path, float speed, bool lightsOn, TrafficManager& manager) {
  points_.clear();
  for (size_t i = 0; i < path.childCount(); ++i) points_.push_back(path.child(i)->position());
  manager_ = &manager;
  speed_ = speed;
  lightsOn_ = lightsOn;
  for (auto& l : lights_)
    if (l) l->SetEnabled(lightsOn);
  // The car is placed on the first point, so the first target is index 1.
  driving_ = points_.size() >= 2;
  next_ = 1;
  if (!points_.empty()) node().SetPosition(points_.front());
  if (driving_) node().SetRotation(engine::LookRotation(points_[1] - points_[0]));
}

void TrafficCar::Update() {
  if (!driving_) return;
  float step = speed_ * time().deltaTime() * SpeedBoost::GameSpeed();
  engine::Vec3 pos = node().position();
  // Several waypoints may pass in one long frame.
  while (step > 0 && next_ < points_.size()) {
    const engine::Vec3 to = points_[next_] - pos;
    const float left = glm::length(to);
    if (left > step) {
      pos += to / left * step;
      node().SetRotation(engine::LookRotation(to));
      break;
    }
    pos = points_[next_];
    // With a step of 5 and legs of 2 and 4, the first leg leaves 3, and the car stops 3 along the
    // second.
    step -= left;
    ++next_;
  }
  node().SetPosition(pos);
  if (next_ >= points_.size()) {
    // Cleared before the return, so later updates do not hand the same car back twice.
    driving_ = false;
    if (auto* m = manager_.get()) m->ReturnCar(*this);
  }
}

}  // namespace Game::Scripts::GamePlay
