/*
 * Keeps a slot's price as a number beside its formatted text, and outlines the label while it is
 * the target of the price tag broadcast.
 */
#include "src/floor/DisplayPriceControl.h"

#include "engine/locale/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/HighlightManager.h"

namespace Game::Scripts::GamePlay {

void DisplayPriceControl::Init(const std::string& icon, float price) {
  SetTagPrice(price);
  if (auto* image = productIcon.get()) image->sprite = icon;
}

void DisplayPriceControl::SetTagPrice(float price) {
  // Set even when no text is wired, because DisplayPack::BuyAProduct charges this number.
  tagPrice = price;
  if (auto* t = priceText.get()) t->text = engine::NumberFormat::Currency(price, 2);
}

void DisplayPriceControl::SetQuantity(int count) {
  if (auto* t = quantityText.get()) t->text = std::to_string(count);
}

void DisplayPriceControl::OnEnable() {
  listener_ = MainUI::HighlightManager::PriceTagHighlightListener().AddListener([this](DisplayPriceControl* target) {
    // Each label hears every broadcast, so naming a new target also switches the previous one off.
    if (auto* h = hl.get()) h->SetHighLight(target == this);
  });
}

void DisplayPriceControl::OnDisable() {
  MainUI::HighlightManager::PriceTagHighlightListener().RemoveListener(listener_);
  listener_ = 0;
}

}  // namespace Game::Scripts::GamePlay
