/*
 * Prices the clutter in the store and sells its removal for energy. ReInit counts, prices and
 * shows the button, Buy pays and cleans, and Update compares a fresh count with shownCount_ every
 * frame so that the price follows the clutter.
 */
#include "src/computer/ClearEmptyBoxItem.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "src/core/CalculatePriceMaster.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreCleaning.h"
#include "src/floor/TrashItem.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::UIComputer {

int ClearEmptyBoxItem::ClutterCount() {
  int n = 0;
  if (auto* boxes = GamePlay::BoxLoader::Current()) n += static_cast<int>(boxes->GetEmptyBox().size());
  // Entries of trashes can be empty references, so only the live ones are counted.
  if (auto* store = Supplied<GamePlay::MyStore>::Get())
    n += static_cast<int>(
        std::count_if(store->trashes.begin(), store->trashes.end(), [](const auto& t) { return bool(t); }));
  return n;
}

void ClearEmptyBoxItem::ReInit() {
  ServiceItem::ReInit();
  const int count = ClutterCount();
  shownCount_ = count;
  price = CalculatePriceMaster::CalculateClearStorePrice(count);
  if (auto* t = priceTxt.get()) t->text = std::to_string(price);
  if (auto* b = btnBuy.get()) b->SetActive(count > 0);
}

void ClearEmptyBoxItem::Buy() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  // A price of zero or less is refused, so cleaning can't be started for nothing.
  if (!CanBuy() || price <= 0) return;
  if (!PlayerDataPref::userData().SpendEnergy(price)) return;
  if (auto* cleaning = GamePlay::StoreCleaning::Current()) cleaning->CleanStore();
  // Counts again after cleaning, which brings the price and the button in line with what is left.
  ReInit();
}

// Since shownCount_ starts at -1, which no count can equal, the first Update refreshes a row that
// was never initialised.
void ClearEmptyBoxItem::Update() {
  // Litter and boxes may come and go while the computer is open; the price shown is the one paid.
  if (ClutterCount() != shownCount_) ReInit();
}

}  // namespace Game::Scripts::UIComputer
