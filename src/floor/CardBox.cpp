/*
 * Fills a box with units, keeps its contents and reward state in step, and takes it out of the
 * world again. Both Init overloads set it up, from a product or from a saved record; AddItem and
 * RemoveItem then change listItems and _itemData together, so a stock box without units has no
 * product. A removed box goes through Detach, leaves the BoxLoader registry and returns to the
 * pool, where ResetBox clears it for reuse. An opened furniture box is destroyed instead. The
 * reward flag lives in DeliveryManager, so it must be raised and cleared together with isReward.
 */
#include "src/floor/CardBox.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/analytics/GameTracking.h"
#include "src/core/CurrentEngine.h"
#include "src/core/EconomyAudit.h"
#include "src/core/ProductSOData.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/BoxReward.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::GamePlay {

namespace {
// Without a DeliveryManager the write is dropped, and HaveRewardBox reads as false.
void SetHaveRewardBox(bool value) {
  if (auto* d = DeliveryManager::instance()) d->haveRewardBox = value;
}
bool HaveRewardBox() {
  auto* d = DeliveryManager::instance();
  return d && d->haveRewardBox;
}
}  // namespace

void CardBox::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody>();
  if (!col) col = GetComponent<engine::Collider>();
}

// Slots fill along z first, then step along x, then start a new layer upwards. With boxMaxX 2 and
// boxMaxZ 3 a layer holds 6, so index 9 gives layer 1, k 3, c 1 and r 1. The max calls keep a
// product with zero sizes from dividing by zero.
engine::Vec3 CardBox::PackPosition(const ProductSOData& product, int index) {
  const InBoxPos& b = product.inBoxPos;
  const int perLayer = std::max(1, b.boxMaxX * b.boxMaxZ);
  const int layer = index / perLayer;
  const int k = index % perLayer;
  const int c = k % std::max(1, b.boxMaxX);
  const int r = k / std::max(1, b.boxMaxX);
  return {b.boxStartX + b.boxSpaceX * static_cast<float>(r), b.boxHeight * static_cast<float>(layer),
          b.boxStartZ + b.boxSpaceZ * static_cast<float>(c)};
}

// Counts from 1 while PackPosition counts from 0. A number below 1, or a unit without product
// data, gives the container's origin.
engine::Vec3 CardBox::GetPosItem(int number, const ProductItem* currentItem) const {
  if (number <= 0 || !currentItem || !currentItem->itemData) return engine::Vec3(0);
  return PackPosition(*currentItem->itemData, number - 1);
}

// Packs from slot 0 and appends, so it expects an empty list. It stops at the first unit the pool
// cannot supply, which is why callers audit UnitCount() and not the number they asked for.
void CardBox::GenerateItems(int number) {
  auto* pool = PoolingController::Instance();
  if (!_itemData || !pool) return;
  engine::SceneNode* parent = productContainer ? productContainer.get() : &node();
  for (int i = 0; i < number; ++i) {
    ProductItem* unit = pool->SpawnProduct(parent, _itemData);
    if (!unit) break;
    unit->node().SetLocalScale(engine::Vec3(1));
    unit->node().SetLocalPosition(PackPosition(*_itemData, i));
    unit->node().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    listItems.emplace_back(unit);
  }
}

void CardBox::Init(const ProductSOData* aItemData, bool aIsReward, float aRewardTime) {
  _itemData = aItemData;
  isOpen = false;
  // Furniture has no units to pack; Open builds the piece later from _itemData.
  if (aItemData && aItemData->type == ItemType::Furniture) {
    itemType = ItemType::Furniture;
    return;
  }
  if (aItemData) itemType = ItemType::Product;
  rewardTime = aRewardTime;
  isReward = aIsReward;
  isNewBox = true;
  // Must follow the assignments above: the label draws rewardTime as soon as its countdown starts.
  if (isReward) ShowRewardBox();
  if (aItemData && CurrentEngine().assets().Find("templates", aItemData->itemTemplate)) {
    GenerateItems(aItemData->packageSize);
    if (isReward)
      EconomyAudit::Current().UnitsFree(UnitCount());
    else
      EconomyAudit::Current().UnitsBought(UnitCount());
    // The box starts closed, so its units stay hidden.
    ActiveItem(false);
  } else {
    if (aItemData)
      engine::LogError("box of {}: no unit template \"{}\"; the box is empty", aItemData->name,
                       aItemData->itemTemplate);
    // Dropping the product makes the box count as empty rather than as stock with no units.
    _itemData = nullptr;
  }
}

void CardBox::Init(const ProductSOData* aItemData, const CardBoxData& data) {
  _itemData = aItemData;
  isOpen = data.isOpen;
  isReward = data.isReward;
  rewardTime = data.rewardTime;
  isNewBox = data.isNewBox;
  if (isReward) {
    if (HaveRewardBox()) {
      // Only one reward box may exist: a second comes back as an empty ordinary box.
      engine::LogError("saved box \"{}\": a second reward box; restored empty", BoxName);
      isReward = false;
      rewardTime = 0;
      _itemData = nullptr;
      return;
    }
    ShowRewardBox();
  }
  if (isOpen) PlayOpenAnimation();
  if (!aItemData) return;
  if (aItemData->type == ItemType::Furniture) {
    itemType = ItemType::Furniture;
    return;
  }
  itemType = ItemType::Product;
  GenerateItems(std::max(0, data.itemNumber));
  EconomyAudit::Current().UnitsRestored(UnitCount());
  // A record with no units left must not keep its product, or the box would claim a content it
  // lacks.
  if (listItems.empty()) _itemData = nullptr;
  ActiveItem(isOpen);
}

void CardBox::Open() {
  isOpen = true;
  isNewBox = false;
  PlayOpenAnimation();
  if (_itemData && _itemData->type == ItemType::Furniture) StartRoutine(Unpack());
}

// The piece appears 0.5 s after opening and the box goes 0.3 s later. Player and product are
// looked up only after the wait, as either may have changed meanwhile. The box leaves the registry
// before it is destroyed.
engine::Routine CardBox::Unpack() {
  co_await engine::WaitSeconds{0.5f};
  if (FloorPlayer* player = FloorPlayer::Current(); player && _itemData)
    player->CreateFuniture(_itemData->itemTemplate);
  co_await engine::WaitSeconds{0.3f};
  if (BoxLoader* boxes = BoxLoader::Current()) boxes->RemoveBox(this);
  // Not pooled: a furniture box is used once.
  scene().Destroy(&node());
}

void CardBox::Close() {
  isOpen = false;
  PlayCloseAnimation();
}

void CardBox::PlayOpenAnimation() {
  if (auto* a = _anim.get()) a->Play("Open", 1);
}

void CardBox::PlayCloseAnimation() {
  if (auto* a = _anim.get()) a->Play("Close", 1);
}

// The slot is worked out before the unit joins the list: with 4 units packed, number 5 gives index
// 4. The target is local to the container, so the unit is reparented before the tweens start. An
// empty box takes on the product of the unit added.
void CardBox::AddItem(ProductItem* currentItem) {
  if (!currentItem) return;
  const engine::Vec3 target = GetPosItem(UnitCount() + 1, currentItem);
  engine::SceneNode& unit = currentItem->node();
  unit.SetParent(productContainer ? productContainer.get() : &node(), true);
  using Tern_Library::Common::TweenHelper;
  TweenHelper::TweenJumpTime(unit, target, 0.3f, 1, 0.4f, true);
  TweenHelper::TweenScaleTime(unit, 1.0f, 0.2f);
  TweenHelper::TweenRotate(unit, engine::Vec3(0), 0.3f, engine::RotateMode::Fast, true);
  listItems.emplace_back(currentItem);
  _itemData = currentItem->itemData;
}

// Also sweeps out references that have gone null. The other units keep their places while AddItem
// picks a slot by count, so units should leave from the last slot backwards. The removed unit
// itself is left to the caller.
void CardBox::RemoveItem(ProductItem* productItem) {
  std::erase_if(listItems, [productItem](const engine::Ref<ProductItem>& r) { return !r || r.get() == productItem; });
  if (listItems.empty()) {
    _itemData = nullptr;
    GameTracking::PlaceAllItem();
  }
}

bool CardBox::InPlayersHands() const {
  const FloorPlayer* player = FloorPlayer::Current();
  return player && player->HeldBox() == this;
}

// Null references are not counted, so the result can be lower than listItems.size().
int CardBox::UnitCount() const {
  return static_cast<int>(std::count_if(listItems.begin(), listItems.end(), [](const auto& r) { return bool(r); }));
}

void CardBox::ActiveItem(bool status) {
  for (const auto& r : listItems)
    if (auto* u = r.get()) u->node().SetActive(status);
}

// The label is activated and given its box before StartCountDown, which reads currentBox at once.
// The first child of the label's parent is shown and hidden along with it. The manager's flag is
// raised even when the box has no label.
void CardBox::ShowRewardBox() {
  if (auto* label = boxReward.get()) {
    engine::SceneNode& labelNode = label->node();
    if (engine::SceneNode* parent = labelNode.parent(); parent && parent->childCount() > 0)
      parent->child(0)->SetActive(true);
    labelNode.SetActive(true);
    label->currentBox = this;
    label->StartCountDown();
  }
  SetHaveRewardBox(true);
}

// Contents stay as they are; only the reward state ends. The early return matters: Detach and
// ResetBox both call this, and an ordinary box must not clear the flag that belongs to another
// box's reward. With isReward false, the countdown in BoxReward ends without removing the box.
void CardBox::ChangeToNormalBox() {
  if (!isReward) return;
  isReward = false;
  rewardTime = 0;
  if (auto* label = boxReward.get()) {
    engine::SceneNode& labelNode = label->node();
    labelNode.SetActive(false);
    if (engine::SceneNode* parent = labelNode.parent(); parent && parent->childCount() > 0)
      parent->child(0)->SetActive(false);
  }
  SetHaveRewardBox(false);
}

// Takes the box out of physics and ends its reward, so the countdown cannot remove it a second
// time. ResetBox restores gravity and the collider.
void CardBox::Detach() {
  node().SetParent(nullptr, true);
  if (auto* body = rb.get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetUseGravity(false);
  }
  if (auto* c = col.get()) c->SetEnabled(false);
  ChangeToNormalBox();
}

void CardBox::RemoveBox() {
  Detach();
  if (auto* pool = PoolingController::Instance()) pool->RemoveCardBox(this);
  if (BoxLoader* boxes = BoxLoader::Current()) boxes->RemoveBox(this);
}

// The box leaves the registry before its 0.3 s flight, so it is not counted among the empty boxes
// on the way. The pool gets it only when the tween completes, and the callback checks its
// reference because the box may be gone by then.
void CardBox::RemoveBox(engine::SceneNode& target) {
  Detach();
  if (auto* body = rb.get()) body->SetIsKinematic(true);
  if (BoxLoader* boxes = BoxLoader::Current()) boxes->RemoveBox(this);
  engine::Ref<CardBox> self(this);
  Tern_Library::Common::TweenHelper::TweenMoveTime(node(), target.position() + engine::Vec3(0, 0.5f, 0), 0.3f)
      .OnComplete([self] {
        if (CardBox* box = self.get())
          if (auto* pool = PoolingController::Instance()) pool->RemoveCardBox(box);
      });
}

// Undoes what Detach and the bin flight changed, then empties the box. The units are audited as
// discarded before the list is cleared, since the count comes from that list.
void CardBox::ResetBox() {
  // The start of the opening clip is the closed pose, so the box shuts without playing an
  // animation.
  if (auto* a = _anim.get()) a->Sample("Open", 0);
  if (auto* body = rb.get()) {
    body->SetIsKinematic(false);
    body->SetVelocity(engine::Vec3(0));
    body->SetUseGravity(true);
  }
  if (auto* c = col.get()) c->SetEnabled(true);
  isPicked = false;
  isOpen = false;
  isNewBox = false;
  auto* pool = PoolingController::Instance();
  if (pool) EconomyAudit::Current().UnitsDiscarded(UnitCount());
  for (const auto& r : listItems)
    if (ProductItem* unit = r.get(); unit && pool) pool->RemoveProduct(unit);
  listItems.clear();
  _itemData = nullptr;
  ChangeToNormalBox();
}

// Only the number of units is saved, not their places; Init packs them again from slot 0. An empty
// box is saved with an empty item name.
CardBoxData CardBox::ToData() const {
  CardBoxData d;
  d.rotation = node().rotation();
  d.position = node().position();
  d.itemNumber = UnitCount();
  d.itemName = _itemData ? _itemData->name : "";
  d.BoxName = BoxName;
  d.isOpen = isOpen;
  d.itemType = itemType;
  d.isReward = isReward;
  d.rewardTime = rewardTime;
  d.isNewBox = isNewBox;
  return d;
}

// Called every frame, but does its work only when the product differs from labelShows_. That is
// stored before the search, so a product without a textured part is not searched again each frame;
// its panels are hidden.
void CardBox::UpdateSideLabel() {
  engine::MeshRenderer* panels = sideLabel.get();
  const ProductSOData* product = itemType == ItemType::Product ? _itemData : nullptr;
  if (!panels || product == labelShows_) return;
  labelShows_ = product;
  // A unit's first textured part is its product's label.
  const engine::Material* label = nullptr;
  for (const auto& r : listItems) {
    const auto* model = r ? r->GetComponent<engine::MeshRenderer>() : nullptr;
    for (size_t i = 0; model && !label && i < model->partCount(); ++i)
      if (!model->part(i).material.texture.empty()) label = &model->part(i).material;
    if (label) break;
  }
  panels->node().SetActive(label != nullptr);
  if (!label) return;
  for (size_t i = 0; i < panels->partCount(); ++i) {
    // Part 0 comes from part() and the further ones from parts, one index lower: part 2 is
    // parts[1].
    engine::Material& m = i == 0 ? panels->part().material : panels->parts[i - 1].material;
    m.texture = label->texture;
    m.uvRect = label->uvRect;
  }
}

// Pins a carried box to its parent each frame. With the default range and size, y is -0.028 * 8 =
// -0.224, so a taller box hangs lower.
void CardBox::LateUpdate() {
  UpdateSideLabel();
  if (!isPicked || !node().parent()) return;
  node().SetLocalPosition({0, -range * size.y, 0.34f});
  node().SetLocalEulerAngles({3.53f, 0, 0});
}

}  // namespace Game::Scripts::GamePlay
