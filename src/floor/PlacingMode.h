#pragma once
// The footprint check of a piece of furniture being moved: a trigger volume on a child of the
// piece, shown only while the piece is lifted. The piece may be put down where the volume
// touches floor and nothing else.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class Shelf;

class PlacingMode : public engine::Component {
 public:
  /// The piece may be put down where it is.
  bool canPlace = false;
  /// The piece this volume belongs to.
  engine::Ref<Shelf> controller;
  /// What the volume touched at the last check, the piece's own parts left out.
  std::vector<engine::Ref<engine::SceneNode>> listTrigger;

  /// Checks the spot now against every solid collider, recolours the piece's outline and
  /// returns whether the piece may be put down.
  bool CheckPlace();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace Game::Scripts::GamePlay
