/*
 * Switches one shared panel between a money and an energy content, and leads from there to a
 * reward video or the shop. Each Show call sets the global purchase position and `location`;
 * GoToShop hands `location` on and leaves the position set, while Close clears it. The reward
 * methods do nothing without a current AdBreaks.
 */
#include "src/hud/SuggestPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "src/computer/UIStoreController.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/ConstValue.h"

namespace Game::Scripts::MainUI {

using Tern_Library::NET::ConstValue;

bool SuggestPanel::shown() const {
  return node().activeSelf();
}

// Hides `other` so that the two contents do not show together when one suggestion replaces the
// other. ShowPopup takes a reference, hence the null check.
void SuggestPanel::ShowVariant(engine::SceneNode* shownContent, engine::SceneNode* other) {
  node().SetActive(true);
  CommonHelper::HideObject(other);
  CommonHelper::ShowObject(shownContent);
  if (shownContent) CommonHelper::ShowPopup(*shownContent);
}

void SuggestPanel::ShowCash(const std::string& position) {
  ConstValue::currentPosition = "out_of_money_" + position;
  ShowVariant(moneyContent.get(), energyContent.get());
  location = "cash";
}

void SuggestPanel::ShowEnergy(const std::string& position) {
  ConstValue::currentPosition = "out_of_energy_" + position;
  ShowVariant(energyContent.get(), moneyContent.get());
  location = "energy";
}

void SuggestPanel::CashReward(int number) {
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  engine::Ref<SuggestPanel> self(this);
  // The callback can outlive the panel, so it captures a Ref instead of `this`. The cash is
  // credited before the panel is looked up and does not depend on it.
  ads->CallRewardAds(ConstValue::Reward::FreeMoney, [self, number] {
    PlayerDataPref::userData().AddCash(static_cast<float>(number));
    if (auto* p = self.get()) p->HideAll();
  });
}

void SuggestPanel::EnergyReward(int number) {
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  engine::Ref<SuggestPanel> self(this);
  ads->CallRewardAds(ConstValue::Reward::FreeEnergy, [self, number] {
    PlayerDataPref::userData().AddE(number);
    if (auto* p = self.get()) p->HideAll();
  });
}

void SuggestPanel::GoToShop() {
  // `location` comes from the last Show call. HideAll follows even when no HUD or computer is
  // found.
  if (auto* hud = UIController::Instance())
    if (auto* computer = hud->uIStoreController.get())
      computer->ActiveComputer(UIComputer::UIStoreController::kShopTab, location,
                               UIComputer::UIStoreController::Type::OUT_OF_SOURCE);
  HideAll();
}

void SuggestPanel::Close() {
  ConstValue::currentPosition.clear();
  HideAll();
}

void SuggestPanel::HideAll() {
  CommonHelper::HideObject(moneyContent);
  CommonHelper::HideObject(energyContent);
  node().SetActive(false);
}

void SuggestPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("CashReward", &SuggestPanel::CashReward);
  r.RegisterMethod("EnergyReward", &SuggestPanel::EnergyReward);
  r.RegisterMethod("GoToShop", &SuggestPanel::GoToShop);
  r.RegisterMethod("Close", &SuggestPanel::Close);
}

}  // namespace Game::Scripts::MainUI
