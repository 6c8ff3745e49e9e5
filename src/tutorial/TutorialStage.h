#pragma once
// What the tutorial moves outside its own panels: the HUD's pointing hand and hints, the player,
// the free box, the scripted customers and the price popup. The tutorial sits below the folders
// that own these, so the coordinator hands it this stage when the gameplay scene starts.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class SceneNode;
}

namespace Game::Scripts {

/// The buttons the tutorial's pointing hand can be put on.
enum class TutorialHand {
  PickUp,
  OpenBox,
  Place,
  SetPrice,
  OpenStore,
  Checkout,
  LeaveCheckout,
  Computer,
  AddToCart,
  Buy,
  SkipDelivery,
  Management,
  BuyLicense,
  StoreTab,
  EndDay,
};

class TutorialStage {
 public:
  virtual ~TutorialStage() = default;

  virtual void ShowHand(TutorialHand button) = 0;
  virtual void HideHand() = 0;
  /// The hand on the throw button, once in the life of the installation.
  virtual void ShowThrowHint() = 0;
  virtual void ShowScrollHint(bool shown) = 0;
  /// Fades the HUD's buttons and stick to `alpha` over `seconds`.
  virtual void FadeButtons(float alpha, float seconds) = 0;

  virtual void LockPlayer() = 0;
  virtual void ReleasePlayer() = 0;
  /// Turns the player's view to `point` over `seconds`.
  virtual void TurnPlayerTo(const engine::Vec3& point, float seconds) = 0;
  /// Moves the player's feet to `position` and its view to `eulerDegrees` over `seconds`.
  virtual void MovePlayerTo(const engine::Vec3& position, const engine::Vec3& eulerDegrees, float seconds) = 0;
  /// The carried box goes out of the player's hands and out of the world.
  virtual void ThrowAwayCarriedBox() = 0;

  /// The free box at `position`: a box of the first product of the player's first licence.
  /// Returns its node, or null.
  virtual engine::SceneNode* SpawnFreeBox(const engine::Vec3& position) = 0;
  /// Boxes lying in the store or carried.
  virtual int BoxesInStore() const = 0;
  /// The node of the first ShelfA in the store, or null.
  virtual engine::SceneNode* FirstShelfA() const = 0;
  /// The two scripted customers walk in.
  virtual void SpawnDefaultCustomers() = 0;
  /// The HUD's set-price button, as the player presses it.
  virtual void PressSetPrice() = 0;
};

}  // namespace Game::Scripts
