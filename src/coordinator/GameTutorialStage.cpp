/*
 * Plays the tutorial's directions on the running gameplay scene. Targets are looked up when a call
 * comes in, the HUD through its singleton and the player, store and box loader through the
 * coordinator, and a missing one turns the call into a no-op or a null or 0 result. Camera turns
 * and moves are started as tweens and carry on after the call returns; MovePlayerTo hands its
 * turning to TurnPlayerTo. LockPlayer and ReleasePlayer work as a pair that touches just the idle
 * and locked states.
 */
#include "src/coordinator/GameTutorialStage.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenEngine.h"
#include "src/coordinator/GameManager.h"
#include "src/core/CatalogueEnums.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/customers/CustomerController.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/Shelf.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts {

using Character = GamePlay::Character::Player;

namespace {
// Fetched anew on each call instead of being cached, so callers must check for null.
MainUI::UIController* Hud() {
  return MainUI::UIController::Instance();
}
}  // namespace

// The switch has no default: a TutorialHand value added without a case here shows nothing.
void GameTutorialStage::ShowHand(TutorialHand button) {
  MainUI::UIController* hud = Hud();
  if (!hud) return;
  switch (button) {
    case TutorialHand::PickUp:
      hud->ShowPickupTutorial();
      break;
    case TutorialHand::OpenBox:
      hud->ShowOpenBoxTutorial();
      break;
    case TutorialHand::Place:
      hud->ShowPlaceTutorial();
      break;
    case TutorialHand::SetPrice:
      hud->ShowSetpriceTutorial();
      break;
    case TutorialHand::OpenStore:
      hud->ShowOpenStoreTutorial();
      break;
    case TutorialHand::Checkout:
      hud->ShowCheckoutTutorial();
      break;
    case TutorialHand::LeaveCheckout:
      hud->ShowLeaveCheckoutTutorial();
      break;
    case TutorialHand::Computer:
      hud->ShowPCTutorial();
      break;
    case TutorialHand::AddToCart:
      hud->ShowAddToCartTutorial();
      break;
    case TutorialHand::Buy:
      hud->ShowBuyTutorial();
      break;
    case TutorialHand::SkipDelivery:
      hud->ShowTutSkipDelivery();
      break;
    case TutorialHand::Management:
      hud->ShowManagementTutorial();
      break;
    case TutorialHand::BuyLicense:
      hud->ShowBuyLicenseTutorial();
      break;
    case TutorialHand::StoreTab:
      hud->ShowStoreTabTutorial();
      break;
    case TutorialHand::EndDay:
      hud->ShowTutEndDay();
      break;
  }
}

void GameTutorialStage::HideHand() {
  if (MainUI::UIController* hud = Hud())
    if (engine::SceneNode* hand = hud->tutorialHand.get()) hand->SetActive(false);
}

void GameTutorialStage::ShowThrowHint() {
  if (MainUI::UIController* hud = Hud()) hud->ShowTutThrow();
}

void GameTutorialStage::ShowScrollHint(bool shown) {
  if (MainUI::UIController* hud = Hud()) shown ? hud->ShowScrollTutorial() : hud->HideScrollTutorial();
}

void GameTutorialStage::FadeButtons(float alpha, float seconds) {
  if (MainUI::UIController* hud = Hud()) hud->FadeButtonGroup(alpha, seconds);
}

// A player who is not idle keeps the current state, so the matching ReleasePlayer finds no LOCK
// and leaves that state alone too.
void GameTutorialStage::LockPlayer() {
  if (Character* p = gm_.player.get(); p && p->state == Character::STATE::IDLE) p->Lock();
}

void GameTutorialStage::ReleasePlayer() {
  // A player at the counter or moving furniture stays in that state.
  if (Character* p = gm_.player.get(); p && p->state == Character::STATE::LOCK) p->Release();
}

// Splits the turn between two nodes: yaw goes on the player's own node and pitch on the camera
// point, so looking up or down does not tilt the body. Without a camera point nothing turns.
void GameTutorialStage::TurnPlayerTo(const engine::Vec3& point, float seconds) {
  Character* p = gm_.player.get();
  engine::SceneNode* eyes = p ? p->cameraPoint.get() : nullptr;
  if (!p || !eyes) return;
  const engine::Vec3 d = point - eyes->position();
  const float startYaw = p->node().localEulerAngles().y;
  // Yaw 0 faces +z, hence atan2(x, z). Wrapping the difference takes the short way round: from 350
  // towards 10 the difference of -340 becomes 20, and the tween ends at 370 instead of spinning
  // back.
  const float yaw = startYaw + engine::WrapAngle(glm::degrees(std::atan2(d.x, d.z)) - startYaw);
  const float startPitch = p->Pitch();
  // Positive pitch looks down, hence -d.y: a point one unit below and one unit ahead gives 45
  // degrees. The clamp keeps the result within the player's pitch limits.
  const float pitch =
      std::clamp(glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), Character::kMinPitch, Character::kMaxPitch);
  // The tween may outlast the player or the camera point, so the lambda holds a Ref and checks
  // both on each step.
  engine::Ref<Character> player(p);
  engine::TweenFloat(p->engine().tweens(), 0, 1, seconds, [player, startYaw, yaw, startPitch, pitch](float t) {
    Character* who = player.get();
    if (!who || !who->cameraPoint) return;
    who->node().SetLocalEulerAngles({0, startYaw + (yaw - startYaw) * t, 0});
    who->cameraPoint->SetLocalEulerAngles({startPitch + (pitch - startPitch) * t, 0, 0});
  });
}

void GameTutorialStage::MovePlayerTo(const engine::Vec3& position, const engine::Vec3& eulerDegrees, float seconds) {
  Character* p = gm_.player.get();
  if (!p) return;
  engine::TweenMove(p->node(), position, seconds);
  // With no camera point the offset is zero; TurnPlayerTo then returns early and just the move
  // takes place.
  const engine::Vec3 eye = p->cameraPoint ? p->cameraPoint->position() - p->node().position() : engine::Vec3(0);
  // Gives a tilt above 180 its signed form: 350 becomes -10, a look slightly upwards.
  const float pitch = eulerDegrees.x > 180 ? eulerDegrees.x - 360 : eulerDegrees.x;
  // The horizontal part has length 1, so the height is simply -tan(pitch): yaw 0 with pitch 45
  // gives (0, -1, 1).
  const engine::Vec3 forward(std::sin(glm::radians(eulerDegrees.y)), -std::tan(glm::radians(pitch)),
                             std::cos(glm::radians(eulerDegrees.y)));
  TurnPlayerTo(position + eye + forward, seconds);
}

// The box is read before Throw, so removing it does not depend on what throwing does to the
// player's targetCardbox.
void GameTutorialStage::ThrowAwayCarriedBox() {
  Character* p = gm_.player.get();
  GamePlay::CardBox* box = p ? p->targetCardbox.get() : nullptr;
  if (!box) return;
  p->Throw();
  box->RemoveBox();
}

// The content is the first item of the player's first licence. Null comes back when there is no
// licence, when that licence has no usable first item, or when the pool is absent or yields no
// box.
engine::SceneNode* GameTutorialStage::SpawnFreeBox(const engine::Vec3& position) {
  const auto& licences = PlayerDataPref::userData().storeLicense;
  const LicenseSOData* licence = licences.empty() ? nullptr : licences.front();
  const ProductSOData* product = licence && !licence->items.empty() ? licence->items.front() : nullptr;
  GamePlay::PoolingController* pool = GamePlay::PoolingController::Instance();
  if (!product || !pool) return nullptr;
  const auto* delivery = GamePlay::DeliveryManager::instance();
  // A missing delivery manager or spawn position does not stop the spawn; the box is then
  // requested with a null parent.
  engine::SceneNode* parent = delivery && delivery->spawnPosition ? delivery->spawnPosition.get() : nullptr;
  GamePlay::CardBox* box = pool->SpawnCardBox(product->boxTemplate, position, engine::Quat(1, 0, 0, 0), parent);
  if (!box) return nullptr;
  box->Init(product, false, 0);
  return &box->node();
}

// 0 means either no boxes or no box loader yet; the caller cannot tell them apart.
int GameTutorialStage::BoxesInStore() const {
  return gm_.boxLoader ? static_cast<int>(gm_.boxLoader->Boxes().size()) : 0;
}

// Takes the first match in the store's own list order and skips null entries.
engine::SceneNode* GameTutorialStage::FirstShelfA() const {
  if (GamePlay::MyStore* store = gm_.store.get())
    for (GamePlay::Shelf* shelf : store->Shelves())
      if (shelf && shelf->place == DISPLAY_POSITION::ShelfA) return &shelf->node();
  return nullptr;
}

void GameTutorialStage::SpawnDefaultCustomers() {
  if (auto* customers = GamePlay::CustomerController::instance) customers->SpawnDefaultCustomer();
}

void GameTutorialStage::PressSetPrice() {
  if (MainUI::UIController* hud = Hud()) hud->ShowSetPriceView();
}

}  // namespace Game::Scripts
