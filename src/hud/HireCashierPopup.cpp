/*
 * Fills the hire popup for one waiting candidate, prices the chosen energy and carries out the
 * hire. Init stores the candidate in currentBusiness and resets the energy; the slider and the
 * plus and minus buttons then change energyCost, and each change recalculates currentPrice. Paying
 * and the rewarded video both end in Hire followed by Close. Close forgets the candidate, so a
 * Hire that comes later finds nothing to act on.
 */
#include "src/hud/HireCashierPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/AdBreaks.h"
#include "src/core/CashierSOData.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Business.h"
#include "src/customers/Checkout.h"
#include "src/floor/MyStore.h"
#include "src/hud/HudPlayer.h"
#include "src/tern_library/ads/ConstValue.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::MainUI {

namespace {

void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

HudPlayer* ThePlayer() {
  return HudPlayer::Current();
}

}  // namespace

// Keeps the order of the store's checkoutTables, so front() is the first free counter. Empty when
// there is no store. The list is a snapshot of raw pointers: take it again after any wait, as the
// video callback does.
std::vector<GamePlay::Checkout*> HireCashierPopup::FreeCheckouts() {
  std::vector<GamePlay::Checkout*> free;
  if (GamePlay::MyStore* store = GamePlay::MyStore::Current())
    for (const auto& c : store->checkoutTables)
      if (c && c->state == GamePlay::Checkout::STATE::NONE) free.push_back(c.get());
  return free;
}

bool HireCashierPopup::shown() const {
  return node().activeSelf();
}

void HireCashierPopup::Init(GamePlay::Business* business) {
  if (!business) return;
  currentBusiness = business;
  // The same test as in CalculateCashPrice: a price of zero or less shows the video control and
  // the text FREE.
  const bool paid = business->price > 0;
  CommonHelper::ActiveObject(consumableObject, paid);
  CommonHelper::ActiveObject(rewardObject, !paid);
  const CashierSOData* persona = business->dataSO;
  if (auto* label = cashierName.get()) label->text = persona ? persona->cashierName : std::string();
  if (auto* image = avatar.get()) image->sprite = persona ? persona->avatar : std::string();
  if (auto* text = txtWorkTime.get()) text->OnChangeArguments(engine::NumberFormat::General(business->maxTime));
  // Read before the node is activated, so that Init on an open popup refreshes the terms without
  // replaying the opening effect.
  const bool wasShown = shown();
  node().SetActive(true);
  if (!wasShown)
    if (auto* panel = content.get()) CommonHelper::ShowPopup(*panel);
  energyCost = kBaseEnergy;
  ShowEnergy();
  CalculateCashPrice();
  if (auto* player = ThePlayer()) player->Lock();
}

void HireCashierPopup::ShowEnergy() {
  if (auto* label = txtEnergyCost.get()) label->text = std::to_string(static_cast<int>(energyCost));
  // Set without notifying, because this value comes from energyCost; a notification would lead
  // back into OnSliderChange.
  if (auto* slider = priceSlider.get()) slider->SetValueWithoutNotify(energyCost);
}

// Each energy point moves the price by 9.8 around the base of 5. A price of 100 at 7 energy gives
// 100 - 2 x 9.8 = 80.4; a price of 30 at 10 energy gives -19, which becomes 0.
void HireCashierPopup::CalculateCashPrice() {
  const GamePlay::Business* business = currentBusiness.get();
  const float price = business ? business->price : 0;
  if (!(price > 0)) {
    currentPrice = 0;
    if (auto* label = txtPrice.get()) label->text = "FREE";
    return;
  }
  // Cheap candidates with much energy chosen would otherwise cost less than nothing.
  currentPrice =
      std::max(0.0f, CommonHelper::RoundToNearest(price + (kBaseEnergy - energyCost) * kDollarsPerEnergy, 2));
  if (auto* label = txtPrice.get()) label->text = CommonHelper::ConvertMoney(currentPrice);
}

void HireCashierPopup::OnSliderChange() {
  if (auto* slider = priceSlider.get()) energyCost = slider->value();
  if (auto* label = txtEnergyCost.get()) label->text = std::to_string(static_cast<int>(energyCost));
  CalculateCashPrice();
}

void HireCashierPopup::AddOnclick() {
  Click();
  // Compares whole points, since the slider may leave a fraction. With a maximum of 10, 9.5 may
  // still step to 10.5, which is shown and spent as 10, while 10.5 may not step again.
  if (std::floor(energyCost) >= std::floor(maxSlider)) return;
  energyCost += 1;
  ShowEnergy();
  CalculateCashPrice();
}

void HireCashierPopup::MinusOnClick() {
  Click();
  if (std::floor(minslider) >= std::floor(energyCost)) return;
  energyCost -= 1;
  ShowEnergy();
  CalculateCashPrice();
}

// Checks candidate and counter again at the moment of hiring, because either may have changed
// since the caller looked.
bool HireCashierPopup::Hire(GamePlay::Checkout* checkout) {
  GamePlay::Business* business = currentBusiness.get();
  if (!business || business->state != GamePlay::Business::State::Waiting || !checkout ||
      checkout->state != GamePlay::Checkout::STATE::NONE)
    return false;
  business->ActiveNewCashier(checkout);
  return true;
}

// Tests everything Hire would refuse, then both balances, before taking anything, so that a failed
// hire costs nothing.
void HireCashierPopup::ConfirmHireCashier() {
  Click();
  const auto free = FreeCheckouts();
  const GamePlay::Business* business = currentBusiness.get();
  if (free.empty() || !business || business->state != GamePlay::Business::State::Waiting) return;
  UserData& user = PlayerDataPref::userData();
  const int energy = static_cast<int>(std::floor(energyCost));
  if (!user.CanSpendEnergy(energy) || !user.CanSpend(currentPrice)) return;
  if (!user.SpendEnergy(energy)) return;
  if (!user.Spend(currentPrice)) {
    // Checked above; a refusal here must not keep the energy.
    user.AddE(energy);
    return;
  }
  Hire(free.front());
  Close();
}

void HireCashierPopup::OnRewardOk() {
  Click();
  if (FreeCheckouts().empty()) return;
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  // The callback holds a Ref instead of the bare pointer, since the popup may be gone when the
  // video ends.
  engine::Ref<HireCashierPopup> self(this);
  ads->CallRewardAds(Tern_Library::NET::ConstValue::Reward::FreeCashier, [self] {
    HireCashierPopup* popup = self.get();
    if (!popup) return;
    // The video took a while: hire only if a counter and the candidate are still there.
    const auto free = FreeCheckouts();
    if (!free.empty()) popup->Hire(free.front());
    popup->Close();
  });
}

void HireCashierPopup::Reject() {
  // Must come before Hide, which clears currentBusiness through Close.
  if (GamePlay::Business* business = currentBusiness.get()) business->OnMoveBack();
  Hide();
}

// Close with the click sound. Paths that have already clicked call Close directly.
void HireCashierPopup::Hide() {
  Click();
  Close();
}

void HireCashierPopup::Close() {
  currentBusiness.reset();
  node().SetActive(false);
  if (auto* player = ThePlayer()) player->Release();
}

void HireCashierPopup::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnSliderChange", &HireCashierPopup::OnSliderChange);
  r.RegisterMethod("AddOnclick", &HireCashierPopup::AddOnclick);
  r.RegisterMethod("MinusOnClick", &HireCashierPopup::MinusOnClick);
  r.RegisterMethod("ConfirmHireCashier", &HireCashierPopup::ConfirmHireCashier);
  r.RegisterMethod("OnRewardOk", &HireCashierPopup::OnRewardOk);
  r.RegisterMethod("Reject", &HireCashierPopup::Reject);
  r.RegisterMethod("Hide", &HireCashierPopup::Hide);
}

}  // namespace Game::Scripts::MainUI
