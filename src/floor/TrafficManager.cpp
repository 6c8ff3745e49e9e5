/*
 * Starts cars on a countdown and counts those on the road. Update calls SpawnCar, which picks a
 * template and a road, takes a car from the pool and sends it off; the car itself calls ReturnCar
 * at the end of its road.
 */
#include "src/floor/TrafficManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Game::Scripts::GamePlay {

void TrafficManager::Start() {
  if (!sky) sky = scene().FindComponent<SkyTime>();
  // A road needs a start and an end, so missing or shorter ones leave the list before the random
  // pick.
  std::erase_if(paths, [](const engine::Ref<engine::SceneNode>& p) { return !p || p->childCount() < 2; });
}

void TrafficManager::Update() {
  timeCount -= time().deltaTime();
  if (timeCount > 0) return;
  SpawnCar();
  timeCount = engine().random().Range(3.0f, 10.0f);
}

TrafficCar* TrafficManager::SpawnCar() {
  if (carTemplateNames.empty() || paths.empty()) return nullptr;
  auto& rng = engine().random();
  const std::string& name =
      carTemplateNames[static_cast<size_t>(rng.Range(0, static_cast<int>(carTemplateNames.size())))];
  engine::SceneNode* path = paths[static_cast<size_t>(rng.Range(0, static_cast<int>(paths.size())))].get();
  TrafficCar* car = pool_.GetObject(name, name, &node());
  if (!car || !path) return nullptr;
  const float hour = sky ? sky->hour : 12;
  car->Drive(*path, rng.Range(10.0f, 13.0f), LightsOnAt(hour), *this);
  ++driving_;
  return car;
}

void TrafficManager::ReturnCar(TrafficCar& car) {
  if (driving_ > 0) --driving_;
  std::string key = car.node().name();
  // A car named "Van(Clone)" goes back under "Van", the name SpawnCar asks the pool for.
  if (const auto p = key.find("(Clone)"); p != std::string::npos) key.erase(p);
  pool_.ReturnObject(key, car, &node());
}

}  // namespace Game::Scripts::GamePlay
