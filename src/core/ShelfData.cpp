/*
 * Repairs a shelf record in place and reports each repair through one local helper, which logs the
 * message and turns the result false. The slot arrays are brought to one length first, because the
 * per-slot pass then indexes all three with the same number. That pass needs the catalogue for its
 * unit and price limits.
 */
#include "src/core/ShelfData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/core/ItemDataList.h"

namespace Game::Scripts {

bool ShelfData::Sanitize(const std::string& source) {
  bool ok = true;
  auto problem = [&](const std::string& message) {
    engine::LogError("{} shelf {}: {}", source, id, message);
    ok = false;
  };
  if (!IsKnown(place)) problem("unknown fixture kind " + std::to_string(static_cast<int>(place)));
  // The longest array wins, so no saved slot is lost: 3 names with 2 counts give 3 slots, the
  // third with count 0.
  const size_t slots = std::max({itemName.size(), itemNumber.size(), tagPrice.size()});
  if (itemName.size() != slots || itemNumber.size() != slots || tagPrice.size() != slots) {
    problem("slot arrays of different lengths; the missing slots are empty");
    itemName.resize(slots);
    itemNumber.resize(slots);
    tagPrice.resize(slots);
  }
  // Without a catalogue nothing can be checked, and nothing is thrown away either.
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return ok;
  for (size_t i = 0; i < slots; ++i) {
    auto clear = [&] {
      itemName[i].clear();
      itemNumber[i] = 0;
      tagPrice[i] = 0;
    };
    if (itemName[i].empty()) {
      if (itemNumber[i] != 0) problem("slot " + std::to_string(i) + " holds units of no product; emptied");
      // Also runs for a slot with zero units, so a leftover price is dropped without a log or a
      // false result.
      clear();
      continue;
    }
    const ProductSOData* product = catalogue->GetItemDataByName(itemName[i]);
    if (!product || product->type != ItemType::Product) {
      problem("slot " + std::to_string(i) + " names \"" + itemName[i] +
              "\", which the catalogue does not sell; emptied");
      clear();
      continue;
    }
    // A bad count costs only the units; the slot keeps its product name and price.
    if (itemNumber[i] < 0) {
      problem("slot " + std::to_string(i) + " holds " + std::to_string(itemNumber[i]) + " units; emptied");
      itemNumber[i] = 0;
    } else if (itemNumber[i] > product->MaxUnitsInSlot()) {
      problem("slot " + std::to_string(i) + " holds " + std::to_string(itemNumber[i]) + " units of \"" + itemName[i] +
              "\", more than a slot takes; lowered to " + std::to_string(product->MaxUnitsInSlot()));
      itemNumber[i] = product->MaxUnitsInSlot();
    }
    // NaN compares false with both bounds, so it needs the explicit finiteness test.
    if (!std::isfinite(tagPrice[i]) || tagPrice[i] < 0) {
      problem("slot " + std::to_string(i) + " has a negative price; using the unit cost");
      tagPrice[i] = product->GetPrice();
    } else if (tagPrice[i] > product->MaxTagPrice()) {
      problem("slot " + std::to_string(i) + " has price " + std::to_string(tagPrice[i]) + ", above the maximum");
      tagPrice[i] = product->MaxTagPrice();
    }
  }
  return ok;
}

}  // namespace Game::Scripts
