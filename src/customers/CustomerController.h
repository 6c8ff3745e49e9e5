#pragma once
// Brings customers into the world along the street paths at a random pace during opening
// hours, caps how many exist at once, starts the tutorial customers and sends customers back to
// their pool. Paths `points`, `points1` and `points2` are walked by customers who may shop (each
// decides at its second-to-last waypoint, the door); `point3` by passers-by.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class Customer;

class CustomerController : public engine::Component {
 public:
  /// No customer is spawned after this hour.
  static constexpr float kLastSpawnHour = 22;
  /// Before this tutorial step nobody comes.
  static constexpr int kFirstSpawnStep = 6;
  /// Up to this tutorial step customers come every kTutorialSpawnSeconds.
  static constexpr int kTutorialPaceStep = 12;
  static constexpr float kTutorialSpawnSeconds = 3;

  /// The controller of the running scene, from the moment it is created.
  static CustomerController* instance;

  std::vector<engine::Ref<engine::SceneNode>> points;
  std::vector<engine::Ref<engine::SceneNode>> points1;
  std::vector<engine::Ref<engine::SceneNode>> points2;
  std::vector<engine::Ref<engine::SceneNode>> point3;
  /// Most customers alive at once, walking or inside.
  int maxCustomer = 10;
  /// Not read by any behaviour.
  float dayTimeEndSpawn = 1320;
  /// Seconds until the next spawn.
  float waitTime = 0;
  /// Not read by any behaviour.
  std::vector<engine::Vec3> randomPos;
  std::vector<engine::Ref<Customer>> listCustomer;

  /// One normal customer from the pool.
  void SpawnCustomer();
  /// The two tutorial customers, on `points1` and `points2`.
  void SpawnDefaultCustomer();
  /// `count` tutorial customers: the first on `points1`, the others on `points2`.
  void SpawnDefaultCustomer(int count);
  /// Drops `aCus` from the list and returns it to the pool.
  void RemoveCustomer(Customer* aCus);
  /// Customers alive.
  int CustomerCount();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("points", points);
    v("points1", points1);
    v("points2", points2);
    v("point3", point3);
    v("maxCustomer", maxCustomer);
    v("dayTimeEndSpawn", dayTimeEndSpawn);
    v("randomPos", randomPos);
  }

 private:
  void SpawnTutorialCustomer(const std::vector<engine::Ref<engine::SceneNode>>& path);
};

}  // namespace Game::Scripts::GamePlay
