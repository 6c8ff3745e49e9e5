/*
 * Fills the in-memory shelf and cashier lists from saved records, falls back to the designer's
 * default JSON when a record does not load, and writes the lists back on a full save. Loaded
 * entries are sanitised before use, whichever source they came from. Init() has to come before
 * Save(), because saving writes whatever the lists hold at that moment, even when they are empty.
 * Init() and Save() also drive PlayerDataPref, which keeps the rest of the player's state.
 */
#include "src/core/GameDataManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "src/core/DeliveryRecord.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/SavedRecord.h"
#include "src/core/SpeedBoost.h"
#include "src/core/WorldBounds.h"

namespace Game::Scripts {

namespace {

// A cashier works at most one day-clock day per hire; more would be free sales.
constexpr float kMaxCashierHours = 24;

template <class T>
void ReadDefault(const JsonText& text, T& out, const char* what) {
  // Resets the target first, so empty default text yields an empty value and not leftovers of an
  // earlier load attempt.
  out = T{};
  if (text.text.empty()) return;
  std::vector<std::string> errors;
  if (!engine::FromJsonText(text.text, out, engine::MissingMember::Zero, what, &errors)) {
    for (const auto& e : errors) engine::LogError("{}", e);
  }
}

}  // namespace

void GameDataManager::Init() {
  CashierDatas = {};
  LoadCashier();
  LoadShelf();
  PlayerDataPref::LoadUserData();
  // The returned record is not used here; the call matters because it stores a day 0 record when
  // none could be loaded.
  PlayerDataPref::LoadDayData();
}

void GameDataManager::LoadCashier() {
  if (LoadRecord(kCashierData, CashierDatas) == RecordStatus::Loaded) {
    SanitizeCashiers(kCashierData);
    return;
  }
  ReadDefault(defaultCashier, CashierDatas, "defaultCashier");
  SanitizeCashiers("defaultCashier");
}

void GameDataManager::SanitizeCashiers(const char* source) {
  std::set<std::string> names;
  // The first record of a name wins, because insert() fails for later ones. The hours are checked
  // afterwards, on the survivors.
  std::erase_if(CashierDatas.datas, [&](const std::shared_ptr<CashierData>& c) {
    if (c->cashierName.empty()) {
      engine::LogError("{}: dropped a cashier without a name", source);
      return true;
    }
    // One record per persona: hiring the same persona again finds this record.
    if (!names.insert(c->cashierName).second) {
      engine::LogError("{}: dropped a second record of cashier \"{}\"", source, c->cashierName);
      return true;
    }
    return false;
  });
  for (auto& c : CashierDatas.datas)
    if (!std::isfinite(c->timeLeft) || c->timeLeft < 0 || c->timeLeft > kMaxCashierHours) {
      engine::LogError("{}: cashier \"{}\" has {} hours left; out of range", source, c->cashierName, c->timeLeft);
      // The finite test comes first because std::clamp would pass NaN through. So 30 hours become
      // 24, -2 become 0, and NaN or infinity becomes 0.
      c->timeLeft = std::isfinite(c->timeLeft) ? std::clamp(c->timeLeft, 0.0f, kMaxCashierHours) : 0.0f;
    }
}

void GameDataManager::LoadShelf() {
  if (LoadRecord(kShelfData, ShelfDatas) == RecordStatus::Loaded) {
    for (auto& shelf : ShelfDatas.list) shelf->Sanitize(kShelfData);
    const size_t saved = ShelfDatas.list.size();
    std::erase_if(ShelfDatas.list, [](const auto& shelf) { return !InsideWorld(shelf->position); });
    if (ShelfDatas.list.size() != saved)
      engine::LogError("{}: dropped {} shelves outside the world", kShelfData, saved - ShelfDatas.list.size());
    return;
  }
  ReadDefault(defaultShelf, ShelfDatas, "defaultShelf");
  // ShelfCount is therefore at least 2, even for an empty default list; default ids 1 and 5 would
  // give 5.
  int highest = 2;
  for (auto& shelf : ShelfDatas.list) {
    shelf->Sanitize("defaultShelf");
    highest = std::max(highest, shelf->id);
  }
  // New shelves take ids after the default ones.
  PlayerDataPref::SetShelfCount(highest);
}

void GameDataManager::Save() {
  if (const SpeedBoost* boost = SpeedBoost::Current())
    boost->Save();
  else
    engine::LogDebug("no double-speed controller; its state is not saved");
  // Without a delivery component nothing could have changed the stored queue; leave it.
  if (const DeliveryRecord* delivery = DeliveryRecord::Current())
    delivery->SaveData();
  else
    engine::LogDebug("no delivery; the stored queue is left as it is");
  PlayerDataPref::SaveUserData();
  SaveShelf();
  SaveCashier();
}

void GameDataManager::SaveShelf() {
  SaveRecord(kShelfData, ShelfDatas);
}

void GameDataManager::SaveCashier() {
  SaveRecord(kCashierData, CashierDatas);
}

std::shared_ptr<CashierData> GameDataManager::AddCashierData(const CashierData& data) {
  // On a name match the other fields of `data` are ignored and the stored record is left
  // unchanged.
  for (const auto& c : CashierDatas.datas)
    if (c->cashierName == data.cashierName) return c;
  auto copy = std::make_shared<CashierData>(data);
  CashierDatas.datas.push_back(copy);
  return copy;
}

void GameDataManager::RemoveCashier(const CashierData* data) {
  // Compares addresses, not names, so passing a copy of a record removes nothing.
  std::erase_if(CashierDatas.datas, [data](const std::shared_ptr<CashierData>& c) { return c.get() == data; });
}

}  // namespace Game::Scripts
