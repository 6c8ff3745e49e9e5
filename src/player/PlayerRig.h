#pragma once
// The parts of the gameplay scene the player is wired to, which the coordinator holds: the
// movement stick, the layers the look probe hits, the carry point under the camera, the parent
// of loose boxes, and the store sign's command.
#include "engine/scene/Layers.h"
#include "src/core/Supplied.h"

namespace engine {
class SceneNode;
}

namespace Game::Scripts::GamePlay::Character {

class PlayerRig {
 public:
  /// The stick's node (the stick may be a child of it), or null.
  virtual engine::SceneNode* JoyStick() const = 0;
  virtual engine::LayerMask LookMask() const = 0;
  /// Where a picked-up box hangs, or null.
  virtual engine::SceneNode* CarryPoint() const = 0;
  /// Where a thrown box goes, or null.
  virtual engine::SceneNode* LooseBoxParent() const = 0;
  /// A tap on the store sign does what the HUD's sign button does.
  virtual void OnChangeStoreBoardClick() = 0;

  /// The supplied rig, or null.
  static PlayerRig* Current() { return Supplied<PlayerRig>::Get(); }

 protected:
  ~PlayerRig() = default;
};

}  // namespace Game::Scripts::GamePlay::Character
