/*
 * Loads, stores and zeroes counters under a key that VisitFields leaves out, so Load sets the key
 * after reading and Reset carries it across the assignment.
 */
#include "src/core/CustomProperty.h"

#include "src/core/SavedRecord.h"

namespace Game::Scripts {

CustomProperty CustomProperty::Load(std::string_view key) {
  CustomProperty record;
  if (!key.empty()) LoadRecord(key, record);
  record.key_ = std::string(key);
  return record;
}

void CustomProperty::Save() const {
  if (key_.empty()) return;
  SaveRecord(key_, *this);
  CurrentEngine().prefs().Flush();
}

void CustomProperty::Reset() {
  const std::string key = key_;
  *this = CustomProperty{};
  key_ = key;
}

}  // namespace Game::Scripts
