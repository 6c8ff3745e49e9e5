/*
 * Recreates the saved boxes at start and keeps the list of existing boxes that saving, counting
 * and clearing work from. Load spawns and fills each box but does not list it itself; boxes enter
 * and leave the list through AddBox and RemoveBox. Boxes() drops dead references before handing
 * out plain pointers, so the methods built on it need no null checks.
 */
#include "src/floor/BoxLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/core/CardBoxData.h"
#include "src/core/ItemDataList.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/PoolingController.h"

namespace Game::Scripts::GamePlay {

void BoxLoader::Start() {
  Load();
}

void BoxLoader::Load() {
  const ListCardBoardData saved = ListCardBoardData::Load();
  if (saved.listData.empty()) return;
  auto* pool = PoolingController::Instance();
  const ItemDataList* catalogue = ItemDataList::Instance();
  engine::SceneNode* parent = LooseBoxParent::Get();
  for (const CardBoxData& record : saved.listData) {
    // A record without a product name, or a missing catalogue, gives null content; the box is
    // still spawned.
    const ProductSOData* content =
        record.itemName.empty() || !catalogue ? nullptr : catalogue->GetItemDataByName(record.itemName);
    CardBox* box = pool ? pool->SpawnCardBox(record.BoxName, record.position, record.rotation, parent) : nullptr;
    // Only this record is skipped; without a pool, every record ends up here.
    if (!box) {
      engine::LogError("saved box: no box template \"{}\"; skipped", record.BoxName);
      continue;
    }
    // Set ahead of Init, so that both values are in place while it runs.
    box->isReward = record.isReward;
    box->itemType = record.itemType;
    box->Init(content, record);
    if (box->isReward)
      if (auto* d = DeliveryManager::instance(); d && d->spawnRewardBoxPosition) {
        // A reward box gives up its saved position for the spawn node's origin; if there is no
        // manager or spawn node, it stays where it was saved.
        box->node().SetParent(d->spawnRewardBoxPosition.get(), false);
        box->node().SetLocalPosition(engine::Vec3(0));
      }
  }
  // The clean-store gauge comes with the popups work; it reads this registry when it refreshes.
}

void BoxLoader::Save() {
  std::vector<CardBoxData> list;
  for (CardBox* box : Boxes()) list.push_back(box->ToData());
  ListCardBoardData::Save(list);
}

void BoxLoader::AddBox(CardBox* box) {
  if (!box) return;
  // A box listed twice would be saved and counted twice.
  if (std::find(boxes.begin(), boxes.end(), engine::Ref<CardBox>(box)) == boxes.end()) boxes.emplace_back(box);
}

void BoxLoader::RemoveBox(CardBox* box) {
  std::erase_if(boxes, [box](const engine::Ref<CardBox>& r) { return !r || r.get() == box; });
}

std::vector<CardBox*> BoxLoader::Boxes() {
  std::erase_if(boxes, [](const engine::Ref<CardBox>& r) { return !r; });
  std::vector<CardBox*> out;
  for (const auto& r : boxes) out.push_back(r.get());
  return out;
}

std::vector<CardBox*> BoxLoader::GetEmptyBox() {
  std::vector<CardBox*> out;
  for (CardBox* box : Boxes())
    if (box->UnitCount() == 0) out.push_back(box);
  return out;
}

int BoxLoader::EmptyBoxCount() const {
  int n = 0;
  // Being const, this cannot prune as Boxes() does, so it steps over dead references instead.
  for (const auto& r : boxes)
    if (const CardBox* box = r.get(); box && box->UnitCount() == 0) ++n;
  return n;
}

int BoxLoader::GetNewBoxCount() {
  int n = 0;
  for (CardBox* box : Boxes())
    if (box->isNewBox) ++n;
  return n;
}

void BoxLoader::ClearEmptyBox() {
  const FloorPlayer* player = FloorPlayer::Current();
  CardBox* held = player ? player->HeldBox() : nullptr;
  // GetEmptyBox returns a separate vector, so the loop stays valid even if RemoveBox takes boxes
  // off the list.
  for (CardBox* box : GetEmptyBox()) {
    // The box in the player's hands is spared even when empty; with no player, held is null and
    // matches nothing.
    if (box == held) continue;
    box->RemoveBox();
  }
}

}  // namespace Game::Scripts::GamePlay
