/*
 * Charges for licences and expansions and then applies what the purchase changes. A section row
 * calls Pay first, and only when that returns true does its callback reach SectionItemBuySuccess;
 * the two success handlers take no money themselves. Both update the player's data before
 * refreshing what is built from it, and save last so that the save holds the finished state.
 */
#include "src/computer/ManagementView.h"

#include <algorithm>

#include "engine/locale/NumberFormat.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Label.h"
#include "src/computer/ProductView.h"
#include "src/computer/StoreView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"
#include "src/core/HudNotices.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/WholeSave.h"
#include "src/floor/MyStore.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::UIComputer {

namespace {
// Walks from the computer to its store tab to the product list; null when a link is absent, which
// the callers treat as nothing to update.
ProductView* Products() {
  auto* computer = UIStoreController::Current();
  auto* store = computer ? computer->storeView.get() : nullptr;
  return store ? store->productView.get() : nullptr;
}

// An unbuilt list has no rows to refresh, so it is left for its first build.
void RefreshProducts() {
  if (ProductView* products = Products(); products && products->isInit) products->ReInitializeItems();
}
}  // namespace

bool ManagementView::Pay(float price, int requiredLevel, const std::string& position, const std::string& logLine) {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  HudNotices* hud = HudNotices::Current();
  UserData& user = PlayerDataPref::userData();
  // Level comes before money: at level 3 with 5 required, the player gets the level message even
  // when short of cash.
  if (user.storeLevel < requiredLevel) {
    if (hud) hud->ShowMessage(kLevelTooLow, HudNotices::Tone::Bad);
    return false;
  }
  // The charge is the last condition, so no refusal can follow once the money is taken.
  if (!user.Spend(price)) {
    if (hud) hud->ShowSuggestCash(position);
    return false;
  }
  PlayerDataPref::endDayData().totalSpending += price;
  UIStoreController::spendCash += price;
  UIStoreController::area += logLine;
  return true;
}

// Kind EXPAND with index 3 gives "EXPAND | EXPAND 3 | 1 | " followed by the price and a line
// break.
std::string ManagementView::LogLine(const std::string& kind, int index, float price) {
  return kind + " | " + kind + " " + std::to_string(index) + " | 1 | " + engine::NumberFormat::General(price) + "\n";
}

void ManagementView::ShowRowTexts(MainUI::TextLocalizedChange* name, engine::Label* priceText,
                                  MainUI::TextLocalizedChange* required, int index, float price, int requiredLevel) {
  if (name) name->OnChangeArguments(std::to_string(index));
  if (priceText) priceText->text = "$" + engine::NumberFormat::General(price);
  if (required) required->OnChangeArguments(std::to_string(requiredLevel));
}

// With level 5 required, the cover shows at level 4 and hides at 5.
void ManagementView::CoverBelowLevel(MainUI::TextLocalizedChange* required, int requiredLevel) {
  if (!required) return;
  if (engine::SceneNode* cover = required->node().parent())
    cover->SetActive(PlayerDataPref::userData().storeLevel < requiredLevel);
}

void ManagementView::LicenseItemBuySuccess(const LicenseSOData* itemData) {
  if (!itemData) return;
  PlayerDataPref::userData().AddLicenses(itemData);
  // Added before the refresh so that the new rows go through it too.
  if (ProductView* products = Products()) products->SpawnUnlockLicense(itemData);
  RefreshProducts();
  if (auto* save = WholeSave::Current()) save->SaveGame();
}

void ManagementView::SectionItemBuySuccess(const SectionSOData* itemData) {
  if (!itemData) return;
  auto& owned = PlayerDataPref::userData().storeSection;
  // Owned sections are counted to open bays, so a duplicate entry must not get in.
  if (std::find(owned.begin(), owned.end(), itemData) == owned.end()) owned.push_back(itemData);
  if (auto* store = Supplied<GamePlay::MyStore>::Get()) store->ExpandStore();
  // The blocker is baked into the walkable area: bake again so customers can walk into the bay.
  if (auto& nav = engine().RequireService<engine::NavMesh>(); nav.built()) nav.Build();
  RefreshProducts();
  if (auto* save = WholeSave::Current()) save->SaveGame();
}

}  // namespace Game::Scripts::UIComputer
