#pragma once
// The persistence side of a gameplay scene: the data manager with a starting store of two
// shelves and no cashiers, the delivery and the double-speed controller.
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "src/core/GameDataManager.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/TimeScaleController.h"

namespace grocer::testing {

inline const char* kDefaultShelves = R"({"list": [
  {"id": 1, "itemName": ["", "", ""], "itemNumber": [0, 0, 0], "tagPrice": [0, 0, 0],
   "position": {"x": -2, "y": 0, "z": 3}, "eulerAngles": {"x": 0, "y": 90, "z": 0}, "place": 6},
  {"id": 2, "itemName": ["", "", "", ""], "itemNumber": [0, 0, 0, 0], "tagPrice": [0, 0, 0, 0],
   "position": {"x": 2, "y": 0, "z": 3}, "eulerAngles": {"x": 0, "y": 270, "z": 0}, "place": 0}]})";

/// Builds the store's persistence components in the engine's active scene and runs Init().
inline Game::Scripts::GameDataManager& StartStore(engine::Engine& e) {
  engine::Scene& scene = e.scenes().active();
  engine::SceneNode* root = scene.CreateNode("Store");
  scene.CreateNode("Delivery", root)->AddComponent<Game::Scripts::GamePlay::DeliveryManager>();
  scene.CreateNode("Boost", root)->AddComponent<Game::Scripts::MainUI::TimeScaleController>();
  auto* data = scene.CreateNode("GameData", root)->AddComponent<Game::Scripts::GameDataManager>();
  data->defaultShelf.text = kDefaultShelves;
  data->Init();
  return *data;
}

}  // namespace grocer::testing
