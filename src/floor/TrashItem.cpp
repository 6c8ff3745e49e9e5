/*
 * Ties a trash object in the scene to its record in the saved list, which Init fills and
 * RemoveTrash empties.
 */
#include "src/floor/TrashItem.h"

#include <algorithm>

#include "src/core/PlayerDataPref.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/PoolingController.h"

namespace Game::Scripts::GamePlay {

void TrashItem::Awake() {
  highlightControl = GetComponent<HighlightControl>();
}

void TrashItem::Init(const std::shared_ptr<TrashData>& record) {
  data = record;
  auto& list = PlayerDataPref::trashDataList().trashDatas;
  // Shared pointers compare by address, so a record already in the list is not added twice, but an
  // equal copy would be.
  if (record && std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
}

void TrashItem::RemoveTrash() {
  if (auto* pool = PoolingController::Instance()) pool->RemoveTrash(this);
  if (data) std::erase(PlayerDataPref::trashDataList().trashDatas, data);
  data.reset();
}

}  // namespace Game::Scripts::GamePlay
