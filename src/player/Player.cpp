/*
 * Runs one pass of walking, targeting and HUD work per frame while the player is idle, each step
 * feeding the next. The probe sets highlightObj, HandleTarget turns its tag into currentTouchState
 * and the target references, and the tap and button steps read those. Looking and the stick come
 * in through input listeners instead, outside that pass. Button handlers act on the stored
 * references at some later moment, so they check them again before use. Placing, taking back and
 * lifting furniture are holds: each runs as a routine whose handle is kept so that letting go can
 * stop it.
 */
#include "src/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Device.h"
#include "engine/app/Engine.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "src/analytics/GameTracking.h"
#include "src/core/AdBreaks.h"
#include "src/core/EconomyAudit.h"
#include "src/core/GameDataManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/customers/Business.h"
#include "src/customers/Checkout.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/HighlightManager.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrashItem.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/UIController.h"
#include "src/player/PlayerRig.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay::Character {

namespace {
using MainUI::HighlightManager;
using Tern_Library::Audio::AudioManager;
using Tern_Library::Common::TweenHelper;

// A null node counts as no box, so an empty target can be passed straight in.
bool IsBox(const engine::SceneNode* n) {
  return n && n->CompareTag("Box");
}

// Rejects NaN and infinity on either axis. One such value added to an angle or a position would
// stay there for good.
bool Finite(engine::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

TutorialManager* Tutorial() {
  return TutorialManager::instance();
}

/// The last unit still in the box, skipping units destroyed behind its back.
ProductItem* LastUnit(const CardBox& box) {
  // Searches from the back, where a destroyed unit leaves a reference that reads null: for A, B,
  // destroyed the result is B.
  for (auto it = box.listItems.rbegin(); it != box.listItems.rend(); ++it)
    if (ProductItem* unit = it->get()) return unit;
  return nullptr;
}
}  // namespace

// ---- Set-up ----

void Player::Awake() {
  uiController = MainUI::UIController::Instance();
  // A controller assigned beforehand is kept; the one on this node is only the fallback.
  if (!_characterController) _characterController = GetComponent<engine::CharacterController>();
  listHighlight.clear();
  state = STATE::IDLE;
}

void Player::Start() {
  auto& input = engine().RequireService<engine::Input>();
  input.onFingerDown.AddListener([this](const engine::Finger& f) { lastTouch = f.position; }, this);
  input.onFingerHeld.AddListener([this](const engine::Finger& f) { OnFingerHeld(f); }, this);
  // The stick is the coordinator's joystick object, or a stick below it.
  const PlayerRig* rig = PlayerRig::Current();
  // Without a rig or a stick node no stick listeners are added, while the finger listeners above
  // still work.
  if (engine::SceneNode* stickNode = rig ? rig->JoyStick() : nullptr)
    if (auto* stick = stickNode->GetComponentInChildren<engine::Joystick>(true)) {
      stick->onMove.AddListener([this](engine::Vec2 d) { OnJoyMove(d); }, this);
      stick->onRelease.AddListener([this] { OnJoyEnd(); }, this);
    }
}

MainUI::UIController* Player::Hud() const {
  return uiController.get();
}

// Without a camera point the player's own node is the eye, and OnFingerHeld then puts yaw and
// pitch on that one node.
engine::SceneNode& Player::Eye() const {
  return cameraPoint ? *cameraPoint : node();
}

// Stricter than HeldBox, which returns the reference as it is: here the node must still be tagged
// "Box", or the hands count as empty.
CardBox* Player::CarriedBox() const {
  CardBox* box = targetCardbox.get();
  return box && IsBox(&box->node()) ? box : nullptr;
}

// ---- Frame loop ----

void Player::Update() {
  // Outside IDLE the reticle is hidden every frame; UpdateButtons brings it back on the first idle
  // pass.
  if (state != STATE::IDLE)
    if (auto* hud = Hud()) hud->ShowReticle(false, false);
  if (state == STATE::CHECK_OUT) {
    if (auto* hud = Hud()) hud->HideMainMess();
    return;
  }
  // States other than IDLE skip the whole pass, so the body gets no movement or fall from Move
  // either.
  if (state != STATE::IDLE) return;
  // The order matters. Moving first lets the probe start from this frame's position, the tap needs
  // the touch state HandleTarget has just set, and the buttons come last so that they already show
  // what the tap changed, such as a box now in the hands.
  Move();
  CastProbe();
  HandleTarget();
  FollowFurniture();
  HandleTap();
  UpdateButtons();
}

void Player::OnJoyMove(engine::Vec2 assit) {
  // A bad value keeps the previous deflection rather than stopping the walk.
  if (!Finite(assit)) return;
  direction = assit;
  if (auto* audio = AudioManager::Ins()) audio->PlayFootAud();
}

void Player::OnJoyEnd() {
  if (auto* audio = AudioManager::Ins()) audio->StopFootAud();
  direction = engine::Vec2(0);
}

void Player::OnDisable() {
  // The footsteps play on the persistent audio player: they must not outlive the walker.
  if (auto* audio = AudioManager::Ins()) audio->StopFootAud();
}

void Player::Move() {
  const float dt = time().deltaTime();
  const engine::SceneNode& eye = Eye();
  // The eye's axes are tilted by the pitch, so this vector can point into the floor or the sky.
  // Only its x and z are used below.
  engine::Vec3 horizontal = eye.forward() * direction.y + eye.right() * direction.x;
  gravity -= 9.81f * dt;
  engine::CharacterController* body = _characterController.get();
  const bool usable = body && body->isActiveAndEnabled();
  // With no usable controller the player counts as grounded, so there is no fall, and the node is
  // moved directly at the end.
  const bool grounded = usable ? body->isGrounded() : true;
  if (direction == engine::Vec2(0)) {
    speed = kRestSpeed;
  } else {
    if (auto* t = Tutorial()) t->CountTimeMoveAround();
    // With the default values the climb from 6.5 to 8 takes (8 - 6.5) / 2 = 0.75 seconds of held
    // stick. Releasing the stick drops the speed back to 6.5 at once.
    if (speed < maxSpeed) speed = std::min(maxSpeed, speed + kAcceleration * dt);
  }
  const engine::Vec3 wanted(horizontal.x, grounded ? 0.0f : gravity, horizontal.z);
  const float length = glm::length(wanted);
  // Normalising makes the pace independent of how far the stick is pushed: on level ground a
  // deflection of 0.5 gives a unit direction, just as 1 does. The length test avoids dividing by
  // zero when the stick is centred.
  _direction = length < 0.00001f ? engine::Vec3(0) : wanted / length;
  const engine::Vec3 motion = _direction * speed * dt;
  if (usable) {
    // Also when standing still: the move is what tells the body whether it stands on ground.
    body->Move(motion);
  } else if (motion != engine::Vec3(0)) {
    node().SetPosition(node().position() + motion);
  }
}

void Player::OnFingerHeld(const engine::Finger& finger) {
  // Input calls this directly, not through Update, so the state has to be checked here too.
  if (state != STATE::IDLE || !isActiveAndEnabled()) return;
  if (!Finite(finger.delta) || !Finite(finger.startPosition) || !Finite(finger.position)) return;
  const engine::Device& device = engine().device();
  // At least 1, so the divisions below stay defined if the screen reports a size of zero.
  const float width = static_cast<float>(std::max(1, device.screenWidth));
  const float height = static_cast<float>(std::max(1, device.screenHeight));
  // On a touch screen the left of the screen is the stick's side: a finger that began there never
  // looks, and one that wanders there stops looking. The mouse and the look-only fingers (ids
  // below zero) have no stick to keep clear and look from anywhere.
  const bool touch = finger.id >= 0;
  // On a screen 1000 wide the border lies at 300, and a touch at exactly 300 still belongs to the
  // stick.
  if (touch && (finger.startPosition.x <= kLookAreaStart * width || finger.position.x <= kLookAreaStart * width))
    return;
  if (auto* t = Tutorial()) t->CountTimeLookAround();
  const float s = PlayerDataPref::PlayerSensitivity();
  if (!std::isfinite(s)) return;
  // The body turns about the world's up axis and the eyes tilt: the player's node stands at the
  // feet, so tilting the body would swing the eyes through the floor.
  engine::SceneNode* eyes = cameraPoint.get();
  engine::SceneNode& tilted = eyes ? *eyes : node();
  // The drag is measured as a share of the screen, so the resolution does not matter: 100 of 1000
  // pixels at sensitivity 1 with aa at 300 turns 30 degrees.
  const float yaw = node().localEulerAngles().y + s * (finger.delta.x / width) * static_cast<float>(aa);
  const engine::Vec3 e = tilted.localEulerAngles();
  // Angles may read as 0 to 360, so an upward tilt of 10 degrees comes back as 350. Folding it to
  // -10 is needed before the clamp, which would otherwise throw 350 to the lower limit of the
  // view, 60.
  float pitch = e.x > 180 ? e.x - 360 : e.x;
  // Screen y points down here: a finger moving up looks up.
  pitch = std::clamp(pitch + s * (finger.delta.y / height) * static_cast<float>(ab), kMinPitch, kMaxPitch);
  if (eyes) {
    // The eyes get only the pitch, since they sit below the body and take its yaw from there.
    node().SetLocalEulerAngles({0, yaw, 0});
    eyes->SetLocalEulerAngles({pitch, 0, 0});
  } else {
    node().SetLocalEulerAngles({pitch, yaw, 0});
  }
}

float Player::Pitch() const {
  const float x = Eye().localEulerAngles().x;
  // The same folding as in OnFingerHeld, so 350 reads as -10 and compares directly with kMinPitch
  // and kMaxPitch.
  return x > 180 ? x - 360 : x;
}

void Player::CastProbe() {
  // While furniture is held the last target stays in highlightObj, and FollowFurniture does a cast
  // of its own.
  if (decorObj) return;
  // Cleared before the cast, so a miss or an absent rig leaves no target from the frame before.
  highlightObj.reset();
  const PlayerRig* rig = PlayerRig::Current();
  if (!rig) return;
  const engine::SceneNode& eye = Eye();
  const engine::Ray ray{eye.position(), glm::normalize(eye.forward())};
  engine::RaycastHit hit;
  if (engine().RequireService<engine::PhysicsWorld>().Raycast(ray, hit, rayCastLength, rig->LookMask()))
    highlightObj = hit.node;
}

void Player::HandleHighlight(HighlightControl* hc, bool condition) {
  if (!hc || !condition) return;
  // A control is listed once, however many frames it stays targeted.
  if (std::find(listHighlight.begin(), listHighlight.end(), hc) != listHighlight.end()) return;
  hc->SetHighLight(true);
  listHighlight.emplace_back(hc);
}

void Player::ReleaseHighlight() {
  // Takes one entry per call, so three lit controls need three frames without a target. An entry
  // whose control was destroyed uses up a turn as well.
  if (!listHighlight.empty()) {
    if (HighlightControl* first = listHighlight.front().get()) first->SetHighLight(false);
    listHighlight.erase(listHighlight.begin());
  }
  if (auto* hud = Hud()) hud->HideBoxInfo();
  // The label must be switched off before displayPrice is reset below, as that reference is the
  // way to reach it.
  if (DisplayPriceControl* label = displayPrice.get())
    if (HighlightControl* h = label->hl.get()) h->SetHighLight(false);
  if (engine::SceneNode* candidate = targetBusiness.get())
    if (auto* h = candidate->GetComponentInParent<HighlightControl>()) h->SetHighLight(false);
  // targetBusiness is not cleared with these, which is why UpdateButtons compares it with the
  // current target before offering the hire button.
  displayPrice.reset();
  checkoutTable.reset();
  trashItem.reset();
}

void Player::HandleTarget() {
  engine::SceneNode* target = highlightObj.get();
  CardBox* carried = CarriedBox();
  const bool B = carried != nullptr;
  const bool F = static_cast<bool>(decorObj);
  auto* hud = Hud();
  if (target) {
    HighlightControl* hc = target->GetComponentInParent<HighlightControl>();
    // When the view slides from one object straight to another, ReleaseHighlight does not run, so
    // the old control is switched off here. Parts that share one control keep it lit.
    if (HighlightControl* previous = curHighlight.get(); previous && previous != hc) previous->SetHighLight(false);
    curHighlight = hc;
    const std::string& tag = target->tag();
    DisplayPack* slot = nullptr;
    if (tag == "Business") {
      HandleHighlight(hc, IsWaitingCandidate(target));
      currentTouchState = TouchState::NONE;
      if (!targetBusiness || targetBusiness.get() != target) targetBusiness = target;
    } else if (tag == "StoreStatus") {
      HandleHighlight(hc, !B);
      currentTouchState = TouchState::STORESTATUS;
    } else if (tag == "DisplayPack") {
      currentTouchState = TouchState::NONE;
      slot = target->GetComponent<DisplayPack>();
      // This stays set when the view slides on to an object with another tag, and is cleared once
      // nothing is targeted. A tagged node without the component also clears it.
      targetDisplayPack = slot;
      displayPrice = slot ? slot->displayPrice : engine::Ref<DisplayPriceControl>();
    } else if (tag == "TrashItem") {
      HandleHighlight(hc, !B && !F);
      currentTouchState = TouchState::TRASH_ITEM;
      trashItem = target->GetComponentInParent<TrashItem>();
    } else if (tag == "DisplayTag") {
      currentTouchState = TouchState::NONE;
      displayPrice = target->GetComponentInParent<DisplayPriceControl>();
    } else if (tag == "Board") {
      HandleHighlight(hc, !B);
      currentTouchState = TouchState::NONE;
    } else if (tag == "Recbin") {
      HandleHighlight(hc, B);
      currentTouchState = TouchState::NONE;
    } else if (tag == "Box") {
      currentTouchState = TouchState::BOX;
      HandleHighlight(hc, !B);
      // The info panel also answers while another box is carried.
      if (hud)
        if (CardBox* box = target->GetComponentInParent<CardBox>()) hud->ShowBoxInfo(box);
    } else if (tag == "Computer") {
      HandleHighlight(hc, !B);
      currentTouchState = TouchState::COMPUTER;
    } else if (tag == "CheckOut") {
      Checkout* checkout = target->GetComponentInParent<Checkout>();
      // The counter lights up only while its state is NONE and the hands hold no box, the same
      // terms on which UpdateButtons offers the checkout button.
      HandleHighlight(hc, checkout && checkout->state == Checkout::STATE::NONE && !B);
      currentTouchState = TouchState::CHECKOUT;
      // The first counter reached is kept until the view leaves every target.
      if (!checkoutTable) checkoutTable = checkout;
    }
    // Listeners get null instead of the label while a box or furniture is held, since prices
    // cannot be set then.
    HighlightManager::PriceTagHighlightListener().Invoke(B || F ? nullptr : displayPrice.get());
    // The slot is sent only with an open box in hand, as PlaceRoutine takes nothing from a closed
    // one.
    if (slot) HighlightManager::DisplayCubeListener().Invoke(carried && carried->isOpen ? slot : nullptr);
  } else {
    ReleaseHighlight();
    targetDisplayPack.reset();
    HighlightManager::DisplayCubeListener().Invoke(nullptr);
  }
  // Refreshed with or without a target, so the shown count follows each unit placed or taken back.
  if (carried && hud) hud->LoadTextItemInBox(carried->UnitCount());
}

void Player::FollowFurniture() {
  Shelf* piece = decorObj.get();
  if (!piece) return;
  const engine::SceneNode& eye = Eye();
  const engine::Ray ray{eye.position(), glm::normalize(eye.forward())};
  engine::RaycastHit hit;
  // Only these two layers count and triggers are ignored, so the point found is ground to stand on
  // and not the trigger volume of some object in between.
  const engine::LayerMask ground = engine::Layers::Mask({"Sidewalks", "Floor"});
  if (!engine().RequireService<engine::PhysicsWorld>().Raycast(ray, hit, rayCastLength, ground,
                                                               engine::QueryTriggerInteraction::Ignore))
    return;
  // The ray gives only x and z; the height is the piece's own pickUpPos, so it does not jump with
  // the ground hit.
  const engine::Vec3 spot(hit.point.x, piece->pickUpPos, hit.point.z);
  // The distance runs from the player's node, at the feet, to the new spot. Beyond the range, or
  // with no ground hit, the piece gets no new position here.
  if (glm::distance(spot, node().position()) < kFollowRange) piece->node().SetPosition(spot);
}

void Player::HandleTap() {
  if (currentTouchState == TouchState::NONE) return;
  PlayerRig* rig = PlayerRig::Current();
  engine::Camera* camera = engine::Camera::Main();
  if (!rig || !camera) return;
  auto& input = engine().RequireService<engine::Input>();
  for (const engine::Pointer& p : input.pointers()) {
    // Only the frame in which a pointer goes down counts, so holding a finger on an object does
    // not repeat the action.
    if (!p.began || p.overUI) continue;
    engine::RaycastHit hit;
    if (!engine().RequireService<engine::PhysicsWorld>().ScreenRaycast(*camera, p.position, hit, kTapLength,
                                                                       rig->LookMask()))
      continue;
    // The tapped node must be the one at the view centre, because currentTouchState describes that
    // one. It also makes a touch state left over from an earlier target harmless once nothing is
    // targeted.
    if (!hit.node || hit.node != highlightObj.get()) continue;
    const bool handsFree = !CarriedBox() && !decorObj;
    switch (currentTouchState) {
      case TouchState::TRASH_ITEM:
        if (handsFree && trashItem) RemoveCurrentTrash();
        break;
      case TouchState::STORESTATUS:
        if (handsFree) rig->OnChangeStoreBoardClick();
        break;
      case TouchState::BOX:
        if (handsFree) PickUp();
        break;
      default:
        // Counters and the computer act through their buttons.
        break;
    }
    // One tap on the target ends the pass, even if full hands kept it from acting. A second finger
    // in the same frame would work on references the first may have changed.
    return;
  }
}

bool Player::IsWaitingCandidate(const engine::SceneNode* node) const {
  // The component is looked up through the parents, so a hit on any part below the candidate finds
  // it.
  const Business* candidate = node ? node->GetComponentInParent<Business>() : nullptr;
  return candidate && candidate->IsWaitingToHire();
}

void Player::UpdateButtons() {
  auto* hud = Hud();
  if (!hud) return;
  const engine::SceneNode* target = highlightObj.get();
  const CardBox* box = CarriedBox();
  const bool T = target != nullptr;
  const bool B = box != nullptr;
  const bool F = static_cast<bool>(decorObj);
  static const std::string kNone;
  const std::string& tag = T ? target->tag() : kNone;
  const DisplayPack* slot = targetDisplayPack.get();
  const bool open = B && box->isOpen;

  // The buttons are set both on and off from the current state, so one whose condition has lapsed
  // disappears on the next pass without a separate call to hide it.
  hud->ShowReticle(true, T);
  hud->ActiveBtnComputer(T && !B && tag == "Computer");
  hud->ActiveBtnPickUp(T && !B && tag == "Box");
  hud->ActiveBtnCheckout(T && !B && tag == "CheckOut" && checkoutTable &&
                         checkoutTable->state == Checkout::STATE::NONE);
  hud->ActiveBtnSetName(T && !B && tag == "Board");
  hud->ActiveBtnBoxPlayer(B);
  hud->ActiveBtnOpen(B && !open);
  hud->ActiveBtnClose(open);
  // Pricing needs free hands and either a slot that holds a product or the price tag itself.
  hud->ActiveBtnSetPrice(!B && !F &&
                         ((T && tag == "DisplayPack" && slot && slot->HaveProduct()) || (T && tag == "DisplayTag")));
  hud->ActiveBtnPlace(B && box->UnitCount() > 0 && slot && open);
  hud->ActiveBtnPickTrash(T && !B && !slot && tag == "TrashItem" && trashItem);
  const StoreStatus* sign = StoreStatus::Current();
  hud->ActiveBtnStore(T && !B && tag == "StoreStatus", sign ? static_cast<int>(sign->status) : 1);
  hud->ActiveBtnThrowTrash(B && T && tag == "Recbin");
  // targetBusiness can outlast the look at a candidate, so it must match the node targeted now.
  hud->ActiveBtnBusiness(T && !B && tag == "Business" && targetBusiness.get() == target && IsWaitingCandidate(target));
  const bool move = T && !B && tag == "DisplayPack" && slot && !slot->HaveProduct() && !F;
  hud->ActiveBtnMove(move);
  // A hidden move button ends a running hold.
  if (!move && moveRoutine_) MoveShelfOnUp();
  if ((!B && !T) || F || state != STATE::IDLE) hud->HideMainMess();
}

// ---- Boxes ----

void Player::PickUp() {
  engine::SceneNode* target = highlightObj.get();
  if (!IsBox(target)) return;
  // The component must sit on the tagged node itself; this lookup does not climb to the parents as
  // the one for the info panel does. Free hands are the caller's duty: the tap checks them and the
  // button is hidden while a box is carried.
  CardBox* box = target->GetComponent<CardBox>();
  const PlayerRig* rig = PlayerRig::Current();
  if (!box || !rig) return;
  if (box->isReward) {
    if (!Tern_Library::NET::AdsManager::IsRewardedReady()) {
      if (auto* hud = Hud()) hud->ShowMessage("_rewardBoxNeedsVideo", hud->red);
      return;
    }
    // The box is carried at once; it turns ordinary only when the video pays out.
    if (AdBreaks* ads = AdBreaks::Current())
      ads->CallRewardAds(Tern_Library::NET::ConstValue::Reward::BoxReward, [b = engine::Ref<CardBox>(box)] {
        // The box may be gone by the time the video ends; the reference then reads null and
        // nothing happens.
        if (b) b->ChangeToNormalBox();
      });
  }
  if (auto* audio = AudioManager::Ins()) audio->PlayAudThrowItem();
  targetCardbox = box;
  if (auto* t = Tutorial()) {
    if (TutorialManager::currentStep() == 5) t->PickUpBox();
    t->PickUpBox2();
  }
  // With its collider off and its body kinematic, the carried box neither falls nor gets in the
  // way of the probe. Throw undoes both.
  if (auto* c = box->col.get()) c->SetEnabled(false);
  if (auto* body = box->rb.get()) body->SetIsKinematic(true);
  box->node().SetParent(rig->CarryPoint(), true);
  // The drop equals the box's height: one 0.4 high settles at y = -0.4, so taller boxes hang
  // lower.
  TweenHelper::TweenMoveTime(box->node(), {0, -box->GetSize().y, 0.13f}, pickUpTime, true)
      .SetEase(engine::Ease::Linear);
  TweenHelper::TweenRotate(box->node(), {15, 0, 0}, pickUpTime, engine::RotateMode::Fast, true)
      .SetEase(engine::Ease::Linear)
      .OnComplete([b = engine::Ref<CardBox>(box)] {
        // Set at the end of the animation, pickUpTime after the box is already in targetCardbox,
        // so the two do not change together.
        if (b) b->isPicked = true;
      });
  GameTracking::TakeBox();
  firstOpenBox = true;
}

void Player::Throw() {
  CardBox* box = CarriedBox();
  const PlayerRig* rig = PlayerRig::Current();
  if (!box || !rig) return;
  if (auto* audio = AudioManager::Ins()) audio->PlayAudThrowItem();
  if (auto* c = box->col.get()) c->SetEnabled(true);
  // Counted before the bin branch, because the box is not touched again after RemoveBox.
  const int n = box->UnitCount();
  const char* where;
  engine::SceneNode* bin = highlightObj.get();
  // From here on CarriedBox returns null, so the HUD update below already sees empty hands.
  targetCardbox.reset();
  // A box thrown before the pick-up animation ends would be pulled back to the hands' pose and
  // marked carried again when it does.
  engine().tweens().KillTarget(&box->node());
  if (bin && bin->CompareTag("Recbin")) {
    box->RemoveBox(*bin);
    where = "trash";
  } else {
    box->node().SetParent(rig->LooseBoxParent(), true);
    box->isPicked = false;
    if (auto* body = box->rb.get()) {
      // Kinematic bodies ignore forces, so this is lifted first. Zeroing the velocity then makes
      // each throw start from rest.
      body->SetIsKinematic(false);
      body->SetVelocity(engine::Vec3(0));
      body->AddForce(Eye().forward() * 240.0f);
    }
    where = MyStore::inMarket ? "in_supermarket" : "out_supermarket";
  }
  if (auto* hud = Hud()) hud->UpdateCleanStoreUI();
  if (n == 0) GameTracking::ThrowBoxEmpty(where);
  if (auto* t = Tutorial()) t->HideThrowBoxTut();
}

void Player::OpenBox() {
  CardBox* box = CarriedBox();
  // An already open box is left alone, so a second press neither plays the sound nor opens it
  // again.
  if (!box || box->isOpen) return;
  if (auto* audio = AudioManager::Ins()) audio->PlayOpenBox();
  box->Open();
  // Only the first opening after a pick-up is reported; PickUp arms the flag again.
  if (firstOpenBox) {
    GameTracking::OpenBox();
    firstOpenBox = false;
  }
}

void Player::CloseBox() {
  CardBox* box = CarriedBox();
  if (!box || !box->isOpen) return;
  if (auto* audio = AudioManager::Ins()) audio->PlayOpenBox();
  box->Close();
}

// ---- Placing and taking back ----

void Player::CallSetPriceView() {
  const DisplayPack* slot = targetDisplayPack.get();
  if (!slot || !slot->itemData) return;
  // The popup waits until the tutorial is past step 10: at 10 this returns, at 11 it goes on.
  if (!slot->itemData->IsLowerPrice() || TutorialManager::currentStep() <= 10) return;
  // The label being looked at wins; otherwise the slot's own one is used.
  DisplayPriceControl* label = displayPrice ? displayPrice.get() : slot->displayPrice.get();
  if (auto* hud = Hud(); hud && label) hud->ShowSetPriceView(label);
}

engine::Routine Player::PlaceRoutine() {
  // The slot keeps the callback below, which may outlast the player, so it holds a reference that
  // can read null and not a bare this.
  engine::Ref<Player> self(this);
  while (true) {
    // Box and slot are read again on each pass, since during the wait the box may be thrown or
    // closed and the view may move to another slot.
    CardBox* box = CarriedBox();
    DisplayPack* pack = targetDisplayPack.get();
    // Units of a closed box are hidden; they must not land on a shelf unseen.
    if (!box || !box->isOpen || !pack) break;
    ProductItem* item = LastUnit(*box);
    if (!item) break;
    if (TutorialManager::currentStep() == 7)
      if (auto* t = Tutorial()) t->PlaceProgress();
    // Cleared before the call, because the callback may already set it while AddProductItem runs.
    slotFilled_ = false;
    const bool taken = pack->AddProductItem(item, true, [self] {
      if (Player* p = self.get()) {
        p->slotFilled_ = true;
        p->CallSetPriceView();
      }
    });
    // The unit leaves the box only after the slot has accepted it, so a refused one stays where it
    // was.
    if (taken) {
      if (auto* audio = AudioManager::Ins()) audio->PlayPlaceItem();
      box->RemoveItem(item);
      ++unitsPlaced;
    }
    // A full slot ends the hold: every further pass would only be refused (and ask for the
    // price popup again).
    if (slotFilled_) break;
    // The first unit goes at once and the rest follow about ten a second: six units take roughly
    // half a second.
    co_await engine::WaitSeconds{0.1f};
  }
  placeRoutine_ = {};
}

void Player::OnPlaceDown() {
  CardBox* box = CarriedBox();
  if (!box || !box->isOpen || !targetDisplayPack || box->UnitCount() == 0) return;
  // A second press replaces the running hold, so two routines never empty the box at the same
  // time.
  if (placeRoutine_) StopRoutine(placeRoutine_);
  placeRoutine_ = {};
  const engine::RoutineHandle h = StartRoutine(PlaceRoutine());
  // The routine can finish inside StartRoutine, for instance when the slot turns out to be full,
  // and has then already cleared placeRoutine_. Storing its handle would leave one to a finished
  // routine.
  if (engine().routines().IsRunning(h)) placeRoutine_ = h;
}

void Player::OnPlaceUp() {
  // The routine pauses only between units, so stopping it cannot leave one half moved.
  if (placeRoutine_) StopRoutine(placeRoutine_);
  placeRoutine_ = {};
}

engine::Routine Player::RestoreRoutine() {
  while (true) {
    CardBox* box = CarriedBox();
    DisplayPack* pack = targetDisplayPack.get();
    if (!box || !box->isOpen || !pack || !pack->HaveProduct() || !pack->itemData) break;
    // The box takes no more than one package: with a packageSize of 12 the hold ends at 12 units.
    if (box->UnitCount() >= pack->itemData->packageSize) break;
    // A box without item data accepts any product; otherwise the names must match, so one box
    // never mixes two.
    if (box->ItemData() && box->ItemData()->name != pack->itemData->name) break;
    // The unit is out of the slot before it is in the box, so all tests of the box must come
    // before this line.
    ProductItem* unit = pack->RemoveLastItem();
    if (!unit) break;
    if (auto* audio = AudioManager::Ins()) audio->PlayPlaceItem();
    box->AddItem(unit);
    co_await engine::WaitSeconds{0.1f};
  }
  restoreRoutine_ = {};
}

void Player::OnRestoreItemDown() {
  CardBox* box = CarriedBox();
  DisplayPack* pack = targetDisplayPack.get();
  if (!box || !pack || !pack->HaveProduct() || !pack->itemData || !box->isOpen) return;
  const ProductSOData* product = pack->itemData;
  // A product box takes back products only; a furniture box never.
  if (box->itemType != product->type || box->UnitCount() >= product->packageSize) return;
  if (box->ItemData() && box->ItemData()->name != product->name) return;
  if (restoreRoutine_) StopRoutine(restoreRoutine_);
  restoreRoutine_ = {};
  const engine::RoutineHandle h = StartRoutine(RestoreRoutine());
  if (engine().routines().IsRunning(h)) restoreRoutine_ = h;
}

void Player::OnRestoreItemUp() {
  if (restoreRoutine_) StopRoutine(restoreRoutine_);
  restoreRoutine_ = {};
}

void Player::RemoveCurrentTrash() {
  TrashItem* item = trashItem.get();
  // Cleared before the removal, so a second call for the same target does nothing.
  trashItem.reset();
  if (MyStore* store = MyStore::Current(); store && item) store->RemoveTrash(item);
}

void Player::ActiveBusiness() {
  engine::SceneNode* target = targetBusiness.get();
  // The candidate may have been hired since it was looked at, so it must still be waiting.
  if (!IsWaitingCandidate(target)) return;
  if (auto* hud = Hud())
    if (auto* popup = hud->hireCashierPopup.get()) popup->Init(target->GetComponentInParent<Business>());
}

// ---- Furniture ----

void Player::SetMoveProgress(float fill) {
  if (auto* hud = Hud())
    if (engine::Image* image = hud->moveShelfProgress.get()) image->SetFillAmount(fill);
}

engine::Routine Player::MoveShelfRoutine() {
  while (currentMoveShelfTime < moveSheflTime) {
    co_await engine::NextFrame{};
    // Added after the wait, so each step counts the frame just begun: four frames of 0.25 seconds
    // fill a hold time of 1.
    currentMoveShelfTime += time().deltaTime();
    SetMoveProgress(moveSheflTime > 0 ? currentMoveShelfTime / moveSheflTime : 1);
  }
  // One more frame lets the full bar be seen before it is reset.
  co_await engine::NextFrame{};
  // The slot is read when the hold ends, not when it began, so the shelf under the view now is the
  // one lifted.
  if (DisplayPack* pack = targetDisplayPack.get())
    if (Shelf* shelf = pack->mainShelf.get(); shelf && !decorObj) {
      shelf->PickUp();
      shelf->node().SetParent(&node(), true);
      decorObj = shelf;
      if (auto* hud = Hud()) hud->ActiveMoveShelf(true);
    }
  SetMoveProgress(0);
  currentMoveShelfTime = 0;
  moveRoutine_ = {};
}

void Player::MoveShelfOnDown() {
  // The elapsed time is a member, so it must start from zero or an earlier hold would shorten this
  // one.
  currentMoveShelfTime = 0;
  if (moveRoutine_) StopRoutine(moveRoutine_);
  moveRoutine_ = {};
  const engine::RoutineHandle h = StartRoutine(MoveShelfRoutine());
  if (engine().routines().IsRunning(h)) moveRoutine_ = h;
}

void Player::MoveShelfOnUp() {
  currentMoveShelfTime = 0;
  SetMoveProgress(0);
  if (moveRoutine_) StopRoutine(moveRoutine_);
  moveRoutine_ = {};
}

void Player::OnRotateShelf(float r) {
  if (!std::isfinite(r)) return;
  if (Shelf* shelf = decorObj.get()) shelf->Rotate(r);
}

void Player::EndMove() {
  // Callers settle the piece first, as the reference to it is gone after this.
  decorObj.reset();
  if (auto* hud = Hud()) hud->ActiveMoveShelf(false);
}

void Player::OnDoneMoveShelf() {
  if (Shelf* shelf = decorObj.get())
    if (shelf->Place()) ++furnitureMoves;
  EndMove();
}

void Player::CancelMoveShelf() {
  if (Shelf* shelf = decorObj.get()) shelf->CancelPickup();
  EndMove();
}

void Player::OnSellShelf() {
  Shelf* shelf = decorObj.get();
  if (!shelf) return;
  PlayerDataPref::userData().AddCash(shelf->sellPrice);
  // Units still on the shelf leave the store with it.
  EconomyAudit::Current().UnitsDiscarded(shelf->UnitCount());
  if (auto* h = shelf->highlightControl.get()) h->SetHighLight(false);
  if (MyStore* store = MyStore::Current()) {
    // The store keeps its own lists of spots and shelves, so both must lose the sold piece.
    std::erase_if(store->shopPoints, [shelf](const auto& spot) {
      return std::find(shelf->shopInteractionPoints.begin(), shelf->shopInteractionPoints.end(), spot) !=
             shelf->shopInteractionPoints.end();
    });
    std::erase_if(store->listShelf, [shelf](const auto& s) { return s.get() == shelf; });
  }
  if (GameDataManager* data = GameDataManager::Current())
    std::erase_if(data->ShelfDatas.list, [id = shelf->id](const auto& d) { return d->id == id; });
  EndMove();
  // The node is hidden and not destroyed, so pointers to it held elsewhere stay valid.
  shelf->node().SetLocalScale(engine::Vec3(0));
  shelf->node().SetActive(false);
}

engine::Vec3 Player::Position() const {
  return node().position();
}

CardBox* Player::HeldBox() const {
  return targetCardbox.get();
}

DisplayPriceControl* Player::TargetedPrice() const {
  return displayPrice.get();
}

void Player::CreateFuniture(const std::string& furnitureTemplate) {
  // Furniture needs both hands, so a carried box is thrown first, even if the template then yields
  // no piece. With no box this does nothing.
  Throw();
  engine::SceneNode* piece = engine::SceneBuilder::Instantiate(engine(), scene(), furnitureTemplate, &node());
  if (!piece) return;
  piece->SetLocalPosition({-2.5f, 0, 0.8f});
  // A world angle, so a new piece faces the same way whatever the player's heading.
  piece->SetEulerAngles({0, 90, 0});
  Shelf* shelf = piece->GetComponent<Shelf>();
  if (!shelf) return;
  // Ids only grow, so a sold piece's id is never handed out again.
  PlayerDataPref::SetShelfCount(PlayerDataPref::ShelfCount() + 1);
  // The count is raised first and then used as the id: a count of 7 makes this piece 8.
  shelf->id = PlayerDataPref::ShelfCount();
  shelf->Init(nullptr);
  // A piece already in hand goes back first: only one is moved at a time.
  if (Shelf* held = decorObj.get(); held && held != shelf) held->CancelPickup();
  decorObj = shelf;
  shelf->PickUp();
  if (auto* hud = Hud()) hud->ActiveMoveShelf(true);
}

// ---- States ----

void Player::Lock() {
  state = STATE::LOCK;
  // Hiding the stick may swallow its release, and a leftover deflection would set the player
  // walking again on Release.
  direction = engine::Vec2(0);
  if (auto* audio = AudioManager::Ins()) audio->StopFootAud();
  if (const PlayerRig* rig = PlayerRig::Current(); rig && rig->JoyStick()) rig->JoyStick()->SetActive(false);
}

void Player::EnterCheckout() {
  // Changing the state is enough to stop walking and targeting, as Update then returns before
  // Move.
  state = STATE::CHECK_OUT;
}

void Player::Release() {
  // Ends any state, checkout included, and shows the stick again even if it was never hidden.
  state = STATE::IDLE;
  if (const PlayerRig* rig = PlayerRig::Current(); rig && rig->JoyStick()) rig->JoyStick()->SetActive(true);
}

}  // namespace Game::Scripts::GamePlay::Character
