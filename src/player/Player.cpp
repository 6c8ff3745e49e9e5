#include "src/player/Player.h"

#include <algorithm>

#include "engine/assets/SceneBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/analytics/GameTracking.h"
#include "src/core/GameDataManager.h"
#include "src/core/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/TrashItem.h"
#include "src/hud/UIController.h"
#include "src/player/HighlightControl.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::GamePlay::Character {

namespace {
using Tern_Library::Audio::AudioManager;
using Tern_Library::Common::TweenHelper;

bool IsBox(const engine::SceneNode* n) {
  return n && n->CompareTag("Box");
}
}  // namespace

CardBox* Player::CarriedBox() const {
  CardBox* box = targetCardbox.get();
  return box && IsBox(&box->node()) ? box : nullptr;
}

void Player::PickUp() {
  engine::SceneNode* target = highlightObj.get();
  if (!IsBox(target)) return;
  CardBox* box = target->GetComponent<CardBox>();
  auto* gm = GameManager::instance;
  if (!box || !gm) return;
  if (box->isReward) {
    if (!Tern_Library::NET::AdsManager::IsRewardedReady()) return;
    gm->CallRewardAds(Tern_Library::NET::ConstValue::Reward::BoxReward, [b = engine::Ref<CardBox>(box)] {
      if (b) b->ChangeToNormalBox();
    });
  }
  if (auto* audio = AudioManager::Ins()) audio->PlayAudThrowItem();
  targetCardbox = box;
  if (auto* c = box->col.get()) c->SetEnabled(false);
  if (auto* body = box->rb.get()) body->SetIsKinematic(true);
  box->node().SetParent(gm->fakeHand.get(), true);
  TweenHelper::TweenMoveTime(box->node(), {0, -box->GetSize().y, 0.13f}, pickUpTime, true)
      .SetEase(engine::Ease::Linear);
  TweenHelper::TweenRotate(box->node(), {15, 0, 0}, pickUpTime, engine::RotateMode::Fast, true)
      .SetEase(engine::Ease::Linear)
      .OnComplete([b = engine::Ref<CardBox>(box)] {
        if (b) b->isPicked = true;
      });
  GameTracking::TakeBox();
  firstOpenBox = true;
}

void Player::Throw() {
  CardBox* box = CarriedBox();
  auto* gm = GameManager::instance;
  if (!box || !gm) return;
  if (auto* audio = AudioManager::Ins()) audio->PlayAudThrowItem();
  if (auto* c = box->col.get()) c->SetEnabled(true);
  const int n = box->UnitCount();
  const char* where;
  engine::SceneNode* bin = highlightObj.get();
  targetCardbox.reset();
  if (bin && bin->CompareTag("Recbin")) {
    box->RemoveBox(*bin);
    where = "trash";
  } else {
    box->node().SetParent(gm->boxSpawnPosition.get(), true);
    box->isPicked = false;
    if (auto* body = box->rb.get()) {
      body->SetIsKinematic(false);
      body->SetVelocity(engine::Vec3(0));
      const engine::Vec3 forward = cameraPoint ? cameraPoint->forward() : node().forward();
      body->AddForce(forward * 240.0f);
    }
    where = MyStore::inMarket ? "in_supermarket" : "out_supermarket";
  }
  if (n == 0) GameTracking::ThrowBoxEmpty(where);
}

void Player::OpenBox() {
  CardBox* box = CarriedBox();
  if (!box || box->isOpen) return;
  if (auto* audio = AudioManager::Ins()) audio->PlayOpenBox();
  box->Open();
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

engine::Routine Player::PlaceRoutine() {
  while (true) {
    CardBox* box = CarriedBox();
    DisplayPack* pack = targetDisplayPack.get();
    if (!box || !pack || box->UnitCount() == 0) break;
    ProductItem* item = box->listItems.back().get();
    if (item && pack->AddProductItem(item, true, {})) {
      if (auto* audio = AudioManager::Ins()) audio->PlayPlaceItem();
      box->RemoveItem(item);
    }
    co_await engine::WaitSeconds{0.1f};
  }
  placeRoutine_ = {};
}

void Player::OnPlaceDown() {
  CardBox* box = CarriedBox();
  if (!box || !targetDisplayPack || box->UnitCount() == 0) return;
  if (placeRoutine_) StopRoutine(placeRoutine_);
  placeRoutine_ = StartRoutine(PlaceRoutine());
}

void Player::OnPlaceUp() {
  if (placeRoutine_) StopRoutine(placeRoutine_);
  placeRoutine_ = {};
}

engine::Routine Player::RestoreRoutine() {
  while (true) {
    CardBox* box = CarriedBox();
    DisplayPack* pack = targetDisplayPack.get();
    if (!box || !pack || !pack->HaveProduct() || !pack->itemData) break;
    if (box->UnitCount() >= pack->itemData->packageSize) break;
    if (auto* audio = AudioManager::Ins()) audio->PlayPlaceItem();
    box->AddItem(pack->RemoveLastItem());
    co_await engine::WaitSeconds{0.1f};
  }
  restoreRoutine_ = {};
}

void Player::OnRestoreItemDown() {
  CardBox* box = CarriedBox();
  DisplayPack* pack = targetDisplayPack.get();
  if (!box || !pack || !pack->HaveProduct() || !pack->itemData || !box->isOpen) return;
  const ProductSOData* product = pack->itemData;
  if (box->itemType != ItemType::Product || box->UnitCount() >= product->packageSize) return;
  if (box->ItemData() && box->ItemData()->name != product->name) return;
  if (restoreRoutine_) StopRoutine(restoreRoutine_);
  restoreRoutine_ = StartRoutine(RestoreRoutine());
}

void Player::OnRestoreItemUp() {
  if (restoreRoutine_) StopRoutine(restoreRoutine_);
  restoreRoutine_ = {};
}

void Player::RemoveCurrentTrash() {
  TrashItem* item = trashItem.get();
  trashItem.reset();
  if (MyStore* store = MyStore::Current(); store && item) store->RemoveTrash(item);
}

engine::Routine Player::MoveShelfRoutine() {
  while (currentMoveShelfTime < moveSheflTime) {
    co_await engine::NextFrame{};
    currentMoveShelfTime += time().deltaTime();
  }
  co_await engine::NextFrame{};
  if (DisplayPack* pack = targetDisplayPack.get())
    if (Shelf* shelf = pack->mainShelf.get()) {
      shelf->PickUp();
      shelf->node().SetParent(&node(), true);
      decorObj = shelf;
      if (auto* hud = MainUI::UIController::Instance()) hud->ActiveMoveShelf(true);
    }
  currentMoveShelfTime = 0;
  moveRoutine_ = {};
}

void Player::MoveShelfOnDown() {
  currentMoveShelfTime = 0;
  if (moveRoutine_) StopRoutine(moveRoutine_);
  moveRoutine_ = StartRoutine(MoveShelfRoutine());
}

void Player::MoveShelfOnUp() {
  currentMoveShelfTime = 0;
  if (moveRoutine_) StopRoutine(moveRoutine_);
  moveRoutine_ = {};
}

void Player::OnRotateShelf(float r) {
  if (Shelf* shelf = decorObj.get()) shelf->Rotate(r);
}

void Player::EndMove() {
  decorObj.reset();
  if (auto* hud = MainUI::UIController::Instance()) hud->ActiveMoveShelf(false);
}

void Player::OnDoneMoveShelf() {
  if (Shelf* shelf = decorObj.get()) shelf->Place();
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
  if (auto* h = shelf->highlightControl.get()) h->SetHighLight(false);
  if (MyStore* store = MyStore::Current()) {
    std::erase_if(store->shopPoints, [shelf](const auto& spot) {
      return std::find(shelf->shopInteractionPoints.begin(), shelf->shopInteractionPoints.end(), spot) !=
             shelf->shopInteractionPoints.end();
    });
    std::erase_if(store->listShelf, [shelf](const auto& s) { return s.get() == shelf; });
  }
  if (auto* gm = GameManager::instance; gm && gm->gameDataManager)
    std::erase_if(gm->gameDataManager->ShelfDatas.list, [id = shelf->id](const auto& d) { return d->id == id; });
  EndMove();
  shelf->node().SetLocalScale(engine::Vec3(0));
  shelf->node().SetActive(false);
}

void Player::CreateFuniture(const std::string& furnitureTemplate) {
  Throw();
  engine::SceneNode* piece = engine::SceneBuilder::Instantiate(engine(), scene(), furnitureTemplate, &node());
  if (!piece) return;
  piece->SetLocalPosition({-2.5f, 0, 0.8f});
  piece->SetEulerAngles({0, 90, 0});
  Shelf* shelf = piece->GetComponent<Shelf>();
  if (!shelf) return;
  PlayerDataPref::SetShelfCount(PlayerDataPref::ShelfCount() + 1);
  shelf->id = PlayerDataPref::ShelfCount();
  shelf->Init(nullptr);
  decorObj = shelf;
  shelf->PickUp();
  if (auto* hud = MainUI::UIController::Instance()) hud->ActiveMoveShelf(true);
}

void Player::Lock() {
  state = STATE::LOCK;
  if (auto* gm = GameManager::instance; gm && gm->joyStick) gm->joyStick->SetActive(false);
}

void Player::EnterCheckout() {
  state = STATE::CHECK_OUT;
}

void Player::Release() {
  state = STATE::IDLE;
  if (auto* gm = GameManager::instance; gm && gm->joyStick) gm->joyStick->SetActive(true);
}

}  // namespace Game::Scripts::GamePlay::Character
