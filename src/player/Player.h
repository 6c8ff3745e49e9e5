#pragma once
// The first-person player.
//
// Unfinished: movement, looking, the targeting ray, target lighting and the HUD's context
// buttons come with the player work, which sets `highlightObj`, `targetDisplayPack` and
// `trashItem` every frame. The actions on those targets exist: picking up, throwing, opening and
// closing boxes, placing units and taking them back, picking up trash, the checkout states and
// moving, turning, putting down and selling furniture.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {
class CardBox;
class Checkout;
class DisplayPack;
class DisplayPriceControl;
class Shelf;
class TrashItem;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::GamePlay::Character {

class Player : public engine::Component {
 public:
  enum class STATE : int { IDLE = 0, PICK_UP = 1, THROW = 2, OPEN = 3, LOCK = 4, CHECK_OUT = 5, ORDER = 6 };

  STATE state = STATE::IDLE;
  /// The view origin; its forward axis aims throws.
  engine::Ref<engine::SceneNode> cameraPoint;
  float pickUpTime = 0.3f;
  /// Hold time to lift furniture.
  float moveSheflTime = 1;
  float currentMoveShelfTime = 0;
  bool firstOpenBox = true;
  engine::Ref<Checkout> checkoutTable;
  /// The box in the player's hands.
  engine::Ref<CardBox> targetCardbox;
  /// What the player looks at.
  engine::Ref<engine::SceneNode> highlightObj;
  engine::Ref<DisplayPack> targetDisplayPack;
  engine::Ref<TrashItem> trashItem;
  /// The furniture being moved.
  engine::Ref<Shelf> decorObj;
  /// The price label looked at (directly or through its slot).
  engine::Ref<DisplayPriceControl> displayPrice;

  void PickUp();
  void Throw();
  void OpenBox();
  void CloseBox();
  void OnPlaceDown();
  void OnPlaceUp();
  void OnRestoreItemDown();
  void OnRestoreItemUp();
  void RemoveCurrentTrash();
  void MoveShelfOnDown();
  void MoveShelfOnUp();
  void OnRotateShelf(float r);
  void OnSellShelf();
  void CancelMoveShelf();
  void OnDoneMoveShelf();
  /// A new piece of furniture unpacked from the carried box.
  void CreateFuniture(const std::string& furnitureTemplate);
  void Lock();
  void EnterCheckout();
  void Release();

  template <class V>
  void VisitFields(V& v) {
    v("cameraPoint", cameraPoint);
    v("pickUpTime", pickUpTime);
    v("moveSheflTime", moveSheflTime);
  }

 private:
  CardBox* CarriedBox() const;
  engine::Routine PlaceRoutine();
  engine::Routine RestoreRoutine();
  engine::Routine MoveShelfRoutine();
  void EndMove();
  engine::RoutineHandle placeRoutine_;
  engine::RoutineHandle restoreRoutine_;
  engine::RoutineHandle moveRoutine_;
};

}  // namespace Game::Scripts::GamePlay::Character
