/*
 * Reads and writes the player's persistent state. Small settings go to the preference store on
 * each call, while the user, day, trash and counter records are loaded on first access, cached in
 * PlayerRecords and changed in place through the returned references. Changes to cached records
 * reach storage when one of the save functions runs, and SaveUserData() writes several of them
 * together. The day, trash and delivery loaders check what they read, repair or drop bad values
 * and log it. The functions at the end add to running counters in the cached records.
 */
#include "src/core/PlayerDataPref.h"

#include <cmath>

#include "engine/core/Log.h"
#include "src/core/CardBoxData.h"
#include "src/core/CommonHelper.h"
#include "src/core/CustomConfig.h"
#include "src/core/SaturatingAdd.h"
#include "src/core/SavedRecord.h"
#include "src/core/WorldBounds.h"

namespace Game::Scripts {

namespace {

// The records of one engine's run; a fresh engine (a test, a restart) starts with none loaded.
struct PlayerRecords final : engine::EngineService {
  explicit PlayerRecords(engine::Engine&) {}
  std::optional<UserData> userData;
  std::optional<EndDayData> endDayData;
  std::optional<CustomProperty> levelProperty;
  std::optional<CustomProperty> timeProperty;
  std::optional<CustomProperty> checkoutProperty;
  std::optional<TrashDataList> trashDataList;
};

PlayerRecords& Records() {
  return CurrentEngine().RequireService<PlayerRecords>();
}
engine::PrefStore& Prefs() {
  return CurrentEngine().prefs();
}

// Flags stored as 1 - flag: only a stored 0 means true.
bool GetInvertedFlag(const char* key, int absent) {
  return Prefs().GetInt(key, absent) == 0;
}
void SetInvertedFlag(const char* key, bool flag) {
  Prefs().SetInt(key, flag ? 0 : 1);
}
// A missing key reads as 0 and so as false; any stored number other than 1 is false too.
bool GetFlag(const char* key) {
  return Prefs().GetInt(key, 0) == 1;
}
void SetFlag(const char* key, bool flag) {
  Prefs().SetInt(key, flag ? 1 : 0);
}

// A stored NaN or infinity is treated like a missing key, so it cannot spread into the caller's
// arithmetic.
float GetFiniteFloat(const char* key, float absent) {
  const float v = Prefs().GetFloat(key, absent);
  return std::isfinite(v) ? v : absent;
}

}  // namespace

std::string PlayerDataPref::StoreName() {
  return Prefs().GetString("StoreName", std::string(kUnnamedStore));
}
void PlayerDataPref::SetStoreName(std::string_view name) {
  Prefs().SetString("StoreName", name);
}
bool PlayerDataPref::FirstOpen() {
  return GetInvertedFlag("FirstOpen", 1);
}
void PlayerDataPref::SetFirstOpen(bool reported) {
  SetInvertedFlag("FirstOpen", reported);
}
bool PlayerDataPref::Reviewed() {
  return GetInvertedFlag("Reviewed", 1);
}
void PlayerDataPref::SetReviewed(bool reviewed) {
  SetInvertedFlag("Reviewed", reviewed);
}
bool PlayerDataPref::Music() {
  return GetInvertedFlag("MusicIsOn", 0);
}
void PlayerDataPref::SetMusic(bool on) {
  SetInvertedFlag("MusicIsOn", on);
}
bool PlayerDataPref::FxValue() {
  return GetInvertedFlag("FxIsOn", 0);
}
void PlayerDataPref::SetFxValue(bool on) {
  SetInvertedFlag("FxIsOn", on);
}
bool PlayerDataPref::WorkerHire() {
  return GetFlag("WorkerHire");
}
void PlayerDataPref::SetWorkerHire(bool hired) {
  SetFlag("WorkerHire", hired);
}
int PlayerDataPref::PlayerTutorialStep() {
  return Prefs().GetInt("PlayerTutorialStep", CustomConfig::customConfigValue().tutorialStep);
}
void PlayerDataPref::SetPlayerTutorialStep(int step) {
  Prefs().SetInt("PlayerTutorialStep", step);
}
float PlayerDataPref::TutorialProgress() {
  return GetFiniteFloat("TutorialProgress", 0);
}
void PlayerDataPref::SetTutorialProgress(float progress) {
  Prefs().SetFloat("TutorialProgress", progress);
}
bool PlayerDataPref::IsShowTutThrow() {
  return GetFlag("isShowTutThrow");
}
void PlayerDataPref::SetIsShowTutThrow(bool shown) {
  SetFlag("isShowTutThrow", shown);
}
float PlayerDataPref::PlayerSensitivity() {
  return GetFiniteFloat("PlayerSensitivity", 0.5f);
}
void PlayerDataPref::SetPlayerSensitivity(float sensitivity) {
  Prefs().SetFloat("PlayerSensitivity", sensitivity);
}
int PlayerDataPref::Language() {
  // Returns -1 until a language has been stored.
  return Prefs().GetInt("Language", -1);
}
void PlayerDataPref::SetLanguage(int language) {
  Prefs().SetInt("Language", language);
}
int PlayerDataPref::DropTracking() {
  return Prefs().GetInt("DropTracking", 1);
}
void PlayerDataPref::SetDropTracking(int step) {
  Prefs().SetInt("DropTracking", step);
}
int PlayerDataPref::TutorialStepReported() {
  return Prefs().GetInt("TutorialStepReported", -1);
}
void PlayerDataPref::SetTutorialStepReported(int step) {
  Prefs().SetInt("TutorialStepReported", step);
}
int PlayerDataPref::ShelfCount() {
  return Prefs().GetInt("ShelfCount", 0);
}
void PlayerDataPref::SetShelfCount(int count) {
  Prefs().SetInt("ShelfCount", count);
}
float PlayerDataPref::YesterdayBalance() {
  return CommonHelper::RoundToNearest(GetFiniteFloat("YesterdayBalance", 40), 2);
}
void PlayerDataPref::SetYesterdayBalance(float balance) {
  Prefs().SetFloat("YesterdayBalance", balance);
}
int PlayerDataPref::TaxDay() {
  // The -1 for a missing key matches no saved day, since LoadDayData() raises negative days to 0.
  return Prefs().GetInt("TaxDay", -1);
}
float PlayerDataPref::TaxTaken() {
  return GetFiniteFloat("TaxTaken", 0);
}
// Day and amount are written together because the amount only has meaning for the day it belongs
// to.
void PlayerDataPref::SetTaxTaken(int day, float amount) {
  Prefs().SetInt("TaxDay", day);
  Prefs().SetFloat("TaxTaken", amount);
}
bool PlayerDataPref::IsX2Time() {
  return GetFlag("IsX2Time");
}
void PlayerDataPref::SetIsX2Time(bool running) {
  SetFlag("IsX2Time", running);
}
int PlayerDataPref::CurrentX2Time() {
  return Prefs().GetInt("CurrentX2Time", 0);
}
void PlayerDataPref::SetCurrentX2Time(int seconds) {
  Prefs().SetInt("CurrentX2Time", seconds);
}
int PlayerDataPref::Quality() {
  // Unlike the settings above, this is read from the engine's device object and not from the
  // preference store.
  return CurrentEngine().device().qualityLevel;
}
void PlayerDataPref::SetQuality(int level) {
  CurrentEngine().device().qualityLevel = level;
}

UserData& PlayerDataPref::userData() {
  auto& r = Records();
  // Loads on first access only. Later calls return the same object, so unsaved changes stay
  // visible to every caller.
  if (!r.userData) r.userData = UserData::Load();
  return *r.userData;
}

EndDayData& PlayerDataPref::endDayData() {
  auto& r = Records();
  if (!r.endDayData) r.endDayData = LoadDayData();
  return *r.endDayData;
}

CustomProperty& PlayerDataPref::levelProperty() {
  auto& r = Records();
  if (!r.levelProperty) r.levelProperty = CustomProperty::Load(kLevelProperty);
  return *r.levelProperty;
}

CustomProperty& PlayerDataPref::timeProperty() {
  auto& r = Records();
  if (!r.timeProperty) r.timeProperty = CustomProperty::Load(kTimeProperty);
  return *r.timeProperty;
}

CustomProperty& PlayerDataPref::checkoutProperty() {
  auto& r = Records();
  if (!r.checkoutProperty) r.checkoutProperty = CustomProperty::Load("");
  return *r.checkoutProperty;
}

TrashDataList& PlayerDataPref::trashDataList() {
  auto& r = Records();
  if (!r.trashDataList) r.trashDataList = LoadTrashData();
  return *r.trashDataList;
}

void PlayerDataPref::LoadUserData() {
  // Replaces the cached record even when one is already loaded, so unsaved changes to it are lost.
  Records().userData = UserData::Load();
}

void PlayerDataPref::SaveUserData() {
  // Goes through the accessors, so a record nobody has touched yet is loaded first and its stored
  // content is written back, not an empty one. The checkout counters are not part of this save.
  SaveRecord(kUserData, userData());
  levelProperty().Save();
  timeProperty().Save();
  SaveDay();
  SaveTrashData();
}

// Returns a fresh value and leaves the cached record alone; endDayData() is what puts the result
// into the cache.
EndDayData PlayerDataPref::LoadDayData() {
  EndDayData day;
  if (LoadRecord(kEndDayData, day) == RecordStatus::Loaded) {
    if (day.passDay < 0) {
      engine::LogError("saved {}: day {} is negative; using day 0", kEndDayData, day.passDay);
      day.passDay = 0;
    }
    // Written as a negated range so that NaN fails it too. Hour 24 is accepted as it is, while
    // 24.5 or -1 becomes 8.
    if (!(day.time >= 0 && day.time <= 24)) {
      engine::LogError("saved {}: hour {} is outside the day; using 08:00", kEndDayData, day.time);
      day.time = 8;
    }
    return day;
  }
  // First run (or a record past reading): day 0 starts at 08:00. Stored with the next whole save
  // (the game saves as it starts), not flushed alone: a commit of one record would leave a save
  // that is no save the game began.
  day = EndDayData::NewDay(0);
  SaveRecord(kEndDayData, day);
  return day;
}

void PlayerDataPref::SaveDay() {
  SaveRecord(kEndDayData, endDayData());
}

TrashDataList PlayerDataPref::LoadTrashData() {
  TrashDataList trash;
  // An absent record and an unreadable one both give an empty list.
  if (LoadRecord(kTrashData, trash) != RecordStatus::Loaded) return {};
  const size_t saved = trash.trashDatas.size();
  std::erase_if(trash.trashDatas, [](const auto& piece) { return !InsideWorld(piece->position); });
  if (trash.trashDatas.size() != saved)
    engine::LogError("saved {}: dropped {} pieces outside the world", kTrashData, saved - trash.trashDatas.size());
  // Checked after the position filter, so pieces outside the world do not use up the allowance.
  // The surplus is cut from the end of the list, which keeps the earliest entries.
  if (trash.trashDatas.size() > kMaxTrash) {
    engine::LogError("saved {}: {} pieces, more than a store holds; the last {} dropped", kTrashData,
                     trash.trashDatas.size(), trash.trashDatas.size() - kMaxTrash);
    trash.trashDatas.resize(kMaxTrash);
  }
  return trash;
}

void PlayerDataPref::SaveTrashData() {
  SaveRecord(kTrashData, trashDataList());
}

std::optional<DeliveryData> PlayerDataPref::LoadDelivery() {
  DeliveryData delivery;
  const RecordStatus status = LoadRecord(kDeliveryData, delivery);
  // The two failures differ for the caller: no record gives nullopt, while an unreadable one gives
  // a default DeliveryData.
  if (status == RecordStatus::Absent) return std::nullopt;
  if (status == RecordStatus::Unreadable) return DeliveryData{};
  std::erase_if(delivery.cardItems, [](const CardItem& line) {
    // Lines without an item must go first, because the messages and the countdown check below
    // dereference line.item.
    if (!line.item) {
      engine::LogError("saved {}: dropped an order line whose item the catalogue lacks", kDeliveryData);
      return true;
    }
    if (line.count <= 0) {
      engine::LogError("saved {}: dropped {} packages of \"{}\"", kDeliveryData, line.count, line.item->name);
      return true;
    }
    return false;
  });
  // Lowered before the totals are taken, so an oversized line counts towards the store's limit
  // only with its reduced number.
  for (auto& line : delivery.cardItems)
    if (line.count > kMaxPackagesPerLine) {
      engine::LogError("saved {}: {} packages of \"{}\" lowered to {}", kDeliveryData, line.count, line.item->name,
                       kMaxPackagesPerLine);
      line.count = kMaxPackagesPerLine;
    }
  // Beyond what a store holds, the rest of the queue is dropped.
  size_t packages = 0, keep = 0;
  // Keeps the longest run of lines from the front that fits. With a limit of 10 boxes and counts
  // 4, 5, 3 and 1, the totals are 4, 9 and 12, so the loop stops with keep at 2. The last line
  // goes as well, although it would have fitted, because the queue is cut and not repacked.
  for (; keep < delivery.cardItems.size() && keep < kMaxDeliveryLines; ++keep) {
    // Counts below 1 were removed above, so the cast cannot turn a negative number into a huge
    // one.
    packages += static_cast<size_t>(delivery.cardItems[keep].count);
    if (packages > ListCardBoardData::kMaxBoxes) break;
  }
  if (keep < delivery.cardItems.size()) {
    engine::LogError("saved {}: {} lines, more than a store takes in; the last {} dropped", kDeliveryData,
                     delivery.cardItems.size(), delivery.cardItems.size() - keep);
    delivery.cardItems.resize(keep);
  }
  // A countdown only ever runs down from the head item's delivery time.
  if (!delivery.cardItems.empty() && delivery.currentTime > delivery.cardItems.front().item->deliveryTime) {
    engine::LogError("saved {}: countdown {} s is longer than the delivery time; shortened", kDeliveryData,
                     delivery.currentTime);
    delivery.currentTime = delivery.cardItems.front().item->deliveryTime;
  }
  return delivery;
}

// Writes the caller's queue straight to storage; PlayerRecords keeps no copy of it, so each
// LoadDelivery() reads the record again.
void PlayerDataPref::SaveDelivery(const std::vector<CardItem>& items, float currentTime) {
  SaveRecord(kDeliveryData, DeliveryData{currentTime, items});
}

// A customer counts in the day record and in all three counter sets, whereas the energy and money
// functions below touch only the level and time sets. The accessors load any of these records not
// yet cached, so the addition continues from the stored counts.
void PlayerDataPref::AddCustomer() {
  auto& day = endDayData();
  day.totalCustomers = SaturatingAdd(day.totalCustomers, 1);
  for (CustomProperty* p : {&levelProperty(), &timeProperty(), &checkoutProperty()})
    p->customer_number = SaturatingAdd(p->customer_number, 1);
}

void PlayerDataPref::SpendEnergy(int energy) {
  for (CustomProperty* p : {&levelProperty(), &timeProperty()})
    p->energy_spend = SaturatingAdd(p->energy_spend, energy);
}

void PlayerDataPref::SpendMoney(float money) {
  for (CustomProperty* p : {&levelProperty(), &timeProperty()}) p->cash_spend += money;
}

void PlayerDataPref::EarnMoney(float money) {
  for (CustomProperty* p : {&levelProperty(), &timeProperty()}) p->cash_earn += money;
}

void PlayerDataPref::EarnEnergy(int energy) {
  for (CustomProperty* p : {&levelProperty(), &timeProperty()}) p->energy_earn = SaturatingAdd(p->energy_earn, energy);
}

}  // namespace Game::Scripts
