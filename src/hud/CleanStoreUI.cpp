#include "src/hud/CleanStoreUI.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/core/CalculatePriceMaster.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreCleaning.h"
#include "src/floor/TrashItem.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::MainUI {

int CleanStoreUI::ClutterCount() const {
  int n = 0;
  if (auto* loader = boxLoader.get()) n += static_cast<int>(loader->EmptyBoxCount());
  if (auto* s = store.get())
    n += static_cast<int>(std::count_if(s->trashes.begin(), s->trashes.end(), [](const auto& t) { return bool(t); }));
  return n;
}

void CleanStoreUI::SetFill(float value) {
  if (auto* f = fill.get()) {
    f->SetFillAmount(value);
    f->colour = CommonHelper::ColorByValue(f->fillAmount());
  }
}

void CleanStoreUI::ShowPrice() {
  const bool payable = energyCost > 0;
  if (auto* t = textPrice.get()) {
    t->text = "-" + std::to_string(energyCost);
    t->node().SetActive(payable);
  }
  if (auto* b = clearButton.get()) b->SetInteractable(payable);
}

void CleanStoreUI::UpdateUI() {
  const int count = ClutterCount();
  shownCount_ = count;
  // A gauge set up without a capacity reads full only while the store is clean.
  SetFill(maxItem > 0 ? (maxItem - static_cast<float>(count)) / maxItem : (count > 0 ? 0.0f : 1.0f));
  energyCost = CalculatePriceMaster::CalculateClearStorePrice(count);
  ShowPrice();
}

void CleanStoreUI::CleanStore() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  if (!PlayerDataPref::userData().SpendEnergy(energyCost)) return;
  if (auto* cleaning = GamePlay::StoreCleaning::Current()) cleaning->CleanStore();
  energyCost = 0;
  SetFill(1);
  ShowPrice();
  shownCount_ = ClutterCount();
}

void CleanStoreUI::Start() {
  UpdateUI();
}

void CleanStoreUI::Update() {
  // Boxes and litter come and go in several places of the game; the gauge follows the count
  // itself instead of relying on each of them to tell it.
  if (ClutterCount() != shownCount_) UpdateUI();
}

}  // namespace Game::Scripts::MainUI
