#pragma once
// The registry of every card box in the world; saves and restores them.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/Supplied.h"

namespace Game::Scripts::GamePlay {

class CardBox;

class BoxLoader : public engine::Component {
 public:
  /// Parent of the boxes restored from the save: the coordinator's spawn point.
  using LooseBoxParent = Supplied<engine::SceneNode, BoxLoader>;

  /// The coordinator's registry, or null.
  static BoxLoader* Current() { return Supplied<BoxLoader>::Get(); }

  std::vector<engine::Ref<CardBox>> boxes;

  /// Restores the saved boxes ("SaveCardBoard").
  void Load();
  void Save();
  void AddBox(CardBox* box);
  void RemoveBox(CardBox* box);
  /// Registered boxes without units; a furniture box counts as empty.
  std::vector<CardBox*> GetEmptyBox();
  /// GetEmptyBox().size(), counted without building the list (the HUD asks every frame).
  int EmptyBoxCount() const;
  int GetNewBoxCount();
  /// Every empty box but the one in the player's hands goes back to the pool.
  void ClearEmptyBox();
  /// Registered boxes still in the world.
  std::vector<CardBox*> Boxes();

  void Start() override;
};

}  // namespace Game::Scripts::GamePlay
