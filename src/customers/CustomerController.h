#pragma once
// Brings customers into the world along the street paths.
//
// Unfinished: the spawning rule, the tutorial customers and the cap come with the customers
// work. The scene already carries the paths: `points`, `points1` and `points2` for customers who
// may shop (each enters at its second-to-last waypoint, the door) and `point3` for passers-by.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class CustomerController : public engine::Component {
 public:
  /// The controller of the running scene, from the moment it is created.
  static CustomerController* instance;

  std::vector<engine::Ref<engine::SceneNode>> points;
  std::vector<engine::Ref<engine::SceneNode>> points1;
  std::vector<engine::Ref<engine::SceneNode>> points2;
  std::vector<engine::Ref<engine::SceneNode>> point3;
  int maxCustomer = 10;

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("points", points);
    v("points1", points1);
    v("points2", points2);
    v("point3", point3);
    v("maxCustomer", maxCustomer);
  }
};

}  // namespace Game::Scripts::GamePlay
