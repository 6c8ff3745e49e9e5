/*
 * Lets the player try out a shelf price and charges energy when it is confirmed. Init loads the
 * slot's product and prices; slider, buttons and typed text then all change tempTagPrice and
 * redraw the energy, profit and input field from it. currentTagPrice stays the price in force,
 * against which the energy is computed, until OnOkClick has taken the energy and announces the new
 * price. Hide alone discards the trial price.
 */
#include "src/computer/SetPriceView.h"

#include <algorithm>
#include <cmath>

#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "src/analytics/GameTracking.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/CommonHelper.h"
#include "src/core/HudNotices.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

namespace {
// The tutorial step whose pointing hand lives in this popup.
constexpr int kSetPriceStep = 9;
// Upper bounds of tiers 1 to 5 as shares of the market price; above the last is tier 6.
constexpr float kTierBounds[] = {1.06f, 1.12f, 1.18f, 1.24f, 1.30f};

void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (auto* l = label.get()) l->text = std::move(text);
}

void SetMoney(const engine::Ref<MainUI::TextLocalizedChange>& text, float value) {
  if (auto* t = text.get()) t->OnChangeArguments(CommonHelper::ConvertMoney(value));
}
}  // namespace

// With a market price of 10, a price of 11.50 passes the bounds 10.60 and 11.20 but not 11.80, so
// it is tier 3; 9.99 is tier 0 and exactly 10 is tier 1.
int SetPriceView::CalculateCost(float price, float market) {
  // Compared as price against share x market rather than by dividing, so a price set to exactly
  // 1.06 x market lands on its bound and stays in the lower tier.
  if (price < market) return 0;
  int tier = 1;
  for (float bound : kTierBounds)
    if (price > bound * market) ++tier;
  return tier;
}

bool SetPriceView::shown() const {
  return node().activeSelf();
}

// Only tiers climbed from the price in force cost energy. With a market price of 10, going from 10
// (tier 1) to 11.50 (tier 3) costs 2, while lowering the price or staying below the market is
// free.
int SetPriceView::UpdateEnergy() const {
  if (tempTagPrice < marketPrice) return 0;
  if (tempTagPrice < currentTagPrice) return 0;
  return std::max(0, CalculateCost(tempTagPrice, marketPrice) - CalculateCost(currentTagPrice, marketPrice));
}

void SetPriceView::ShowEnergy() {
  // Stored as well as shown, because OnOkClick charges this value; each change of tempTagPrice
  // must be followed by this call.
  energyCost = UpdateEnergy();
  SetText(txtEnergyCost, std::to_string(energyCost));
}

void SetPriceView::ShowInput() {
  // Written without notifying, so that redrawing the field is not taken for an edit by the player.
  if (auto* input = priceInput.get()) input->SetTextWithoutNotify(engine::NumberFormat::TwoDecimals(tempTagPrice));
}

void SetPriceView::UpdatePrice() {
  // Profit per unit: a zero profit still shows green, only a loss shows red.
  profit = tempTagPrice - unitPrice;
  if (auto* t = textProfit.get()) {
    t->OnChangeArguments(CommonHelper::ConvertMoney(profit));
    if (engine::Label* label = t->label())
      label->colour = profit < 0 ? engine::Colour(1, 0, 0, 1) : CommonHelper::HexToColor("#00C600");
  }
  SetMoney(textTagPrice, tempTagPrice);
}

void SetPriceView::Init(GamePlay::DisplayPriceControl* displayPrice) {
  // A popup already open keeps its product and the trial price in progress.
  if (shown() || !displayPrice) return;
  GamePlay::DisplayPack* slot = displayPrice->main.get();
  const ProductSOData* product = slot ? slot->itemData : nullptr;
  // Checked before any field is written, so a slot without a product leaves the earlier state
  // untouched.
  if (!product) return;
  targetDisplay = slot;
  currentTagPrice = displayPrice->tagPrice;
  if (auto* icon = productIcon.get()) icon->sprite = product->itemIcon;
  marketPrice = product->marketPrice;
  unitPrice = product->GetPrice();
  // A unit cost of 5 gives a lower end of 4, so the slider can go into a loss.
  minPrice = unitPrice * kMinShareOfCost;
  // Never an empty range, even for a product that costs more than its market allows.
  maxPrice = std::max(marketPrice * ProductSOData::kMaxMarkup, minPrice);
  if (auto* slider = priceSlider.get()) {
    slider->SetWholeNumbers(false);
    slider->SetRange(minPrice, maxPrice);
    slider->SetValueWithoutNotify(currentTagPrice);
  }
  // Must be set, along with currentTagPrice and marketPrice, before ShowEnergy and UpdatePrice
  // read it. Starting from the price in force makes the opening energy cost 0.
  tempTagPrice = currentTagPrice;
  ShowEnergy();
  profit = currentTagPrice - unitPrice;
  SetText(textProductName, product->ShownName(engine()));
  SetText(textSubName, product->ShownBrand(engine()));
  SetMoney(textUnitCost, unitPrice);
  SetMoney(textMarketPrice, marketPrice);
  UpdatePrice();
  ShowInput();
  node().SetActive(true);
  // Set last, so slider changes reported while the popup is being filled do not hide the tutorial
  // hand.
  firstInit = true;
}

void SetPriceView::OnEnable() {
  if (auto* panel = content.get()) CommonHelper::ShowPopup(*panel);
  // Evaluated on every opening, so the hand follows the tutorial step of that moment.
  CommonHelper::ActiveObject(objHand, TutorialManager::currentStep() == kSetPriceStep);
}

void SetPriceView::OnDisable() {
  firstInit = false;
}

void SetPriceView::Awake() {
  if (auto* input = priceInput.get()) {
    engine::Ref<SetPriceView> self(this);
    input->onEndEdit.AddListener(
        [self](const std::string& text) {
          if (auto* view = self.get()) view->OnPriceInputEnd(text);
        },
        this);
  }
}

void SetPriceView::OnSliderValueChange(float value) {
  if (TutorialManager::currentStep() == kSetPriceStep && firstInit) CommonHelper::HideObject(objHand);
  // Clamping would let a NaN through, and it would then spread to the energy, the profit and the
  // price.
  if (!std::isfinite(value)) return;
  tempTagPrice = std::clamp(value, minPrice, maxPrice);
  ShowEnergy();
  UpdatePrice();
  ShowInput();
}

// Shared by the buttons and the typed price. Callers pass a price already limited; the slider is
// moved silently so that OnSliderValueChange does not run for the same change.
void SetPriceView::StepTo(float price) {
  tempTagPrice = price;
  if (auto* slider = priceSlider.get()) slider->SetValueWithoutNotify(tempTagPrice);
  ShowEnergy();
  UpdatePrice();
  ShowInput();
}

void SetPriceView::OnAddClick() {
  Click();
  // The step is a share of the trial price, so it compounds: 10 becomes 11, then 12.10, up to
  // maxPrice.
  StepTo(std::min(tempTagPrice * (1 + kStep), maxPrice));
}

void SetPriceView::OnMinusClick() {
  Click();
  // The minus button stops at the unit cost; only the slider goes below it.
  StepTo(std::max(tempTagPrice * (1 - kStep), unitPrice));
}

void SetPriceView::OnPriceInputEnd(const std::string& text) {
  char* end = nullptr;
  // Reads the leading number, so "12x" gives 12; end stays at the start when there is none.
  const float typed = std::strtof(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || !std::isfinite(typed)) {
    // Puts the unchanged trial price back in place of the rejected text.
    ShowInput();
    return;
  }
  StepTo(std::clamp(typed, minPrice, maxPrice));
}

void SetPriceView::OnOkClick() {
  Click();
  // Nothing is applied before the energy is taken; on refusal the popup stays open with the trial
  // price kept.
  if (!PlayerDataPref::userData().SpendEnergy(energyCost)) {
    if (auto* hud = HudNotices::Current()) hud->ShowMessage("_notEnoughEnergy", HudNotices::Tone::Bad);
    return;
  }
  GameTracking::ReachDropPoint(GameTracking::kDropSetPrice);
  const GamePlay::DisplayPack* slot = targetDisplay.get();
  const ProductSOData* product = slot ? slot->itemData : nullptr;
  GameTracking::SetPriceSuccess(product ? product->itemName : std::string(), profit, energyCost);
  if (auto* tutorial = TutorialManager::instance()) tutorial->SetPriceOnChangeOK();
  currentTagPrice = tempTagPrice;
  // Listeners receive the product rather than the slot, which lets the price reach every slot that
  // holds it.
  if (auto* changes = Supplied<GamePlay::TagPriceChanges>::Get(); changes && product)
    changes->Invoke(product, tempTagPrice);
  Hide();
}

void SetPriceView::Hide() {
  node().SetActive(false);
}

void SetPriceView::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnSliderValueChange", &SetPriceView::OnSliderValueChange);
  r.RegisterMethod("OnAddClick", &SetPriceView::OnAddClick);
  r.RegisterMethod("OnMinusClick", &SetPriceView::OnMinusClick);
  r.RegisterMethod("OnOkClick", &SetPriceView::OnOkClick);
  r.RegisterMethod("Hide", &SetPriceView::Hide);
}

}  // namespace Game::Scripts::UIComputer
