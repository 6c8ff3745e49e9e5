/*
 * Repairs saved boxes when they are read and normalises them when written. Load fetches the
 * record, sanitizes each box, removes those outside the world and then caps the list, logging what
 * it drops. Sanitize edits the record in place, so a damaged box is kept in a usable form.
 */
#include "src/core/CardBoxData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/core/ItemDataList.h"
#include "src/core/SavedRecord.h"
#include "src/core/WorldBounds.h"

namespace Game::Scripts {

namespace {
constexpr const char* kKey = "SaveCardBoard";
}

bool CardBoxData::Sanitize(const std::string& source) {
  bool ok = true;
  // Logs a repair and makes the result false. The rotation, and the reward time of a box that is
  // no reward, are mended without calling it.
  auto problem = [&](const std::string& message) {
    engine::LogError("{} box \"{}\": {}", source, BoxName, message);
    ok = false;
  };
  if (itemName.empty()) {
    if (itemNumber != 0) problem("holds units of no product; emptied");
    // With no catalogue loaded, a named content and its count pass unchecked.
    itemNumber = 0;
  } else if (const ItemDataList* catalogue = ItemDataList::Instance()) {
    const ProductSOData* content = catalogue->GetItemDataByName(itemName);
    if (!content) {
      problem("holds \"" + itemName + "\", which the catalogue lacks; restored empty");
      itemName.clear();
      itemNumber = 0;
    } else if (content->type == ItemType::Furniture) {
      if (itemNumber != 0) problem("a furniture box holds no units");
      itemNumber = 0;
    } else if (itemNumber < 0 || itemNumber > content->packageSize) {
      problem("holds " + std::to_string(itemNumber) + " units; a box takes 0 to " +
              std::to_string(content->packageSize));
      itemNumber = std::clamp(itemNumber, 0, content->packageSize);
    }
  }
  // A record without a rotation reads as the zero quaternion, which no transform can use.
  const float length = glm::length(rotation);
  // Written as a negated comparison so that a NaN length also falls back to the identity rotation.
  if (!(length > 1e-6f) || !std::isfinite(length)) rotation = engine::Quat(1, 0, 0, 0);
  if (!std::isfinite(rewardTime) || rewardTime < 0 || rewardTime > kMaxRewardTime) {
    if (isReward) problem("reward time out of range");
    // With the limit of 90, a saved 120 becomes 90 and -5 becomes 0. NaN and infinity become 0, as
    // clamp cannot mend a NaN.
    rewardTime = std::isfinite(rewardTime) ? std::clamp(rewardTime, 0.0f, kMaxRewardTime) : 0.0f;
  }
  return ok;
}

ListCardBoardData ListCardBoardData::Load() {
  ListCardBoardData boxes;
  // Returns a fresh list, so nothing half-read into boxes leaks out.
  if (LoadRecord(kKey, boxes) != RecordStatus::Loaded) return {};
  for (auto& box : boxes.listData) box.Sanitize(kKey);
  const size_t saved = boxes.listData.size();
  std::erase_if(boxes.listData, [](const CardBoxData& box) { return !InsideWorld(box.position); });
  if (boxes.listData.size() != saved)
    engine::LogError("{}: dropped {} boxes outside the world", kKey, saved - boxes.listData.size());
  // Capped after the world check, so stray boxes take none of the 500 places; of 620 remaining
  // boxes the last 120 go.
  if (boxes.listData.size() > ListCardBoardData::kMaxBoxes) {
    engine::LogError("{}: {} boxes, more than a store holds; the last {} dropped", kKey, boxes.listData.size(),
                     boxes.listData.size() - ListCardBoardData::kMaxBoxes);
    boxes.listData.resize(ListCardBoardData::kMaxBoxes);
  }
  return boxes;
}

void ListCardBoardData::Save(const std::vector<CardBoxData>& boxes) {
  // Works on a copy, which leaves the caller's box types untouched.
  ListCardBoardData record{boxes};
  for (auto& box : record.listData) box.boxType = BoxType::Box8x8x8;
  SaveRecord(kKey, record);
}

}  // namespace Game::Scripts
