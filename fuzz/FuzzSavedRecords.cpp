// Every saved record type read from any text, as a start reads a save: the record's loader with
// its checks and bounds, then the record written back and read again.
#include <string>

#include "engine/prefs/PrefStore.h"
#include "fuzz/FuzzEngine.h"
#include "src/core/CardBoxData.h"
#include "src/core/CustomProperty.h"
#include "src/core/GameDataManager.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"

using namespace Game::Scripts;

namespace {

// The position of a key is the case number Load switches on, so a key added or moved here needs
// its case changed to match.
constexpr const char* kKeys[] = {PlayerDataPref::kUserData,
                                 PlayerDataPref::kEndDayData,
                                 PlayerDataPref::kLevelProperty,
                                 PlayerDataPref::kTrashData,
                                 PlayerDataPref::kDeliveryData,
                                 "SaveCardBoard",
                                 "ShelfData",
                                 "CashierData"};
constexpr size_t kCount = sizeof kKeys / sizeof kKeys[0];

// Runs one record's loader on what the store holds and then its saver, so a second call reads what
// the first one wrote.
void Load(size_t which) {
  switch (which) {
    case 0:
      PlayerDataPref::LoadUserData();
      PlayerDataPref::SaveUserData();
      break;
    case 1:
      PlayerDataPref::LoadDayData();
      PlayerDataPref::SaveDay();
      break;
    case 2:
      CustomProperty::Load(PlayerDataPref::kLevelProperty).Save();
      break;
    case 3:
      PlayerDataPref::trashDataList() = PlayerDataPref::LoadTrashData();
      PlayerDataPref::SaveTrashData();
      break;
    case 4:
      // A document that yields no delivery is not written back, which leaves the stored text as it
      // was.
      if (auto delivery = PlayerDataPref::LoadDelivery())
        PlayerDataPref::SaveDelivery(delivery->cardItems, delivery->currentTime);
      break;
    case 5:
      ListCardBoardData::Save(ListCardBoardData::Load().listData);
      break;
    case 6: {
      GameDataManager records;
      records.LoadShelf();
      records.SaveShelf();
      break;
    }
    // Takes index 7, "CashierData"; a ninth key without a case of its own would also end up here.
    default: {
      GameDataManager records;
      records.LoadCashier();
      records.SaveCashier();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& engine = grocer::fuzz::FuzzEngine();
  if (!ItemDataList::Instance()) return 0;
  // With eight keys a first byte of 13 picks 13 % 8 = 5, "SaveCardBoard"; an empty input picks 0
  // with empty text.
  const auto [which, text] = grocer::fuzz::Select(data, size, kCount);
  // The engine outlives the input, so the store is emptied first to keep records of earlier inputs
  // out of this one.
  engine.prefs().DeleteAll();
  engine.prefs().SetString(kKeys[which], text);
  Load(which);
  // What was written back reads again.
  Load(which);
  grocer::fuzz::ForgetLog();
  return 0;
}
