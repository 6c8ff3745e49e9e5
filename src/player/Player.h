#pragma once
// The first-person player: walks with the movement stick, turns the view with a finger held on
// the right of the screen, finds what the view centre points at, lights it, offers the HUD's
// context buttons that fit it and what the hands hold, and carries out the actions: boxes,
// placing units and taking them back, trash, furniture, and handing over to the checkout.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/floor/FloorPlayer.h"
#include "src/hud/HudPlayer.h"

namespace engine {
class CharacterController;
struct Finger;
}  // namespace engine

namespace Game::Scripts::MainUI {
class UIController;
}

namespace Game::Scripts::GamePlay {
class CardBox;
class Checkout;
class DisplayPack;
class DisplayPriceControl;
class HighlightControl;
class Shelf;
class TrashItem;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::GamePlay::Character {

class Player : public engine::Component, public FloorPlayer, public MainUI::HudPlayer {
 public:
  enum class STATE : int { IDLE = 0, PICK_UP = 1, THROW = 2, OPEN = 3, LOCK = 4, CHECK_OUT = 5, ORDER = 6 };
  /// What a tap on the targeted object does.
  enum class TouchState : int {
    NONE = 0,
    BOX = 1,
    CHECKOUT = 2,
    COMPUTER = 3,
    STORESTATUS = 4,
    SETNAME = 5,
    TRASH_ITEM = 6
  };

  /// Walking speed whenever the stick is released; holding it accelerates from here.
  static constexpr float kRestSpeed = 6.5f;
  /// Metres per second of speed gained each second the stick is held.
  static constexpr float kAcceleration = 2;
  /// Reach of a direct tap on the targeted object.
  static constexpr float kTapLength = 6.5f;
  /// Touches that begin left of this share of the screen width belong to the stick side.
  static constexpr float kLookAreaStart = 0.3f;
  static constexpr float kMinPitch = -30;
  static constexpr float kMaxPitch = 60;
  /// A lifted piece follows the floor point looked at only while it stays this close.
  static constexpr float kFollowRange = 5;

  engine::Ref<MainUI::UIController> uiController;
  /// The view origin; its forward and right axes drive targeting and walking.
  engine::Ref<engine::SceneNode> cameraPoint;
  /// The stick's deflection: x strafes, y walks forward; zero while released.
  engine::Vec2 direction{0, 0};
  float rayCastLength = 3;
  engine::Ref<engine::CharacterController> _characterController;
  /// The last normalised movement direction.
  engine::Vec3 _direction{0, 0, 0};
  /// Controls lit by targeting and not released yet; released one per frame without a target.
  std::vector<engine::Ref<HighlightControl>> listHighlight;
  /// The furniture being moved.
  engine::Ref<Shelf> decorObj;
  float speed = kRestSpeed;
  float maxSpeed = 8;
  float pickUpTime = 0.3f;
  engine::Vec2 lastTouch{0, 0};
  /// Hold time to lift furniture.
  float moveSheflTime = 1;
  float currentMoveShelfTime = 0;
  engine::Ref<Checkout> checkoutTable;
  STATE state = STATE::IDLE;
  /// The box in the player's hands.
  engine::Ref<CardBox> targetCardbox;
  /// The cashier candidate last looked at.
  engine::Ref<engine::SceneNode> targetBusiness;
  /// What the view centre hit this frame.
  engine::Ref<engine::SceneNode> highlightObj;
  engine::Ref<DisplayPack> targetDisplayPack;
  engine::Ref<DisplayPriceControl> displayPrice;
  engine::Ref<TrashItem> trashItem;
  /// Accumulated fall term; only its share of the movement direction matters.
  float gravity = 0;
  TouchState currentTouchState = TouchState::NONE;
  /// The highlight control of the previous frame's target.
  engine::Ref<HighlightControl> curHighlight;
  /// Until the carried box is first opened after being picked up.
  bool firstOpenBox = true;
  /// Degrees of yaw and pitch for a drag across the whole screen at sensitivity 1.
  int aa = 300;
  int ab = 150;

  // Counters of this run, for the run report.
  int unitsPlaced = 0;
  int furnitureMoves = 0;

  void PickUp();
  void Throw();
  void OpenBox();
  void CloseBox();
  void OnPlaceDown();
  void OnPlaceUp();
  void OnRestoreItemDown();
  void OnRestoreItemUp();
  void RemoveCurrentTrash();
  /// Opens the hiring popup for the cashier candidate looked at.
  void ActiveBusiness();
  void MoveShelfOnDown();
  void MoveShelfOnUp() override;
  void OnRotateShelf(float r);
  void OnSellShelf();
  void CancelMoveShelf();
  void OnDoneMoveShelf();
  void CreateFuniture(const std::string& furnitureTemplate) override;
  engine::Vec3 Position() const override;
  CardBox* HeldBox() const override;
  void Lock() override;
  void EnterCheckout();
  void Release() override;
  bool Idle() const override { return state == STATE::IDLE; }
  DisplayPriceControl* TargetedPrice() const override;

  /// The movement stick's deflection; non-finite values are ignored.
  void OnJoyMove(engine::Vec2 assit);
  void OnJoyEnd();
  /// A finger of the world gestures moved while held: turns the view.
  void OnFingerHeld(const engine::Finger& finger);
  /// The view's tilt in degrees: negative looks up, positive down.
  float Pitch() const;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("cameraPoint", cameraPoint);
    v("rayCastLength", rayCastLength);
    v("maxSpeed", maxSpeed);
    v("pickUpTime", pickUpTime);
    v("moveSheflTime", moveSheflTime);
    v("aa", aa);
    v("ab", ab);
  }

 private:
  CardBox* CarriedBox() const;
  MainUI::UIController* Hud() const;
  engine::SceneNode& Eye() const;
  void Move();
  void CastProbe();
  void HandleTarget();
  void HandleHighlight(HighlightControl* hc, bool condition);
  void ReleaseHighlight();
  void FollowFurniture();
  void HandleTap();
  void UpdateButtons();
  /// A cashier candidate waiting to be hired, with its agent standing still.
  bool IsWaitingCandidate(const engine::SceneNode* node) const;
  void CallSetPriceView();
  engine::Routine PlaceRoutine();
  engine::Routine RestoreRoutine();
  engine::Routine MoveShelfRoutine();
  void SetMoveProgress(float fill);
  void EndMove();
  engine::RoutineHandle placeRoutine_;
  engine::RoutineHandle restoreRoutine_;
  engine::RoutineHandle moveRoutine_;
  /// The slot in hand reported full while placing: the placing pass ends there.
  bool slotFilled_ = false;
};

}  // namespace Game::Scripts::GamePlay::Character
