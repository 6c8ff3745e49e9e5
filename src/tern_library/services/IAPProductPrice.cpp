/*
 * Fills a shop card's label with a placeholder at Awake and asks for the price at Start, through a
 * callback that IAPManager runs at once or when the store is ready.
 */
#include "src/tern_library/services/IAPProductPrice.h"

#include <fmt/format.h>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Label.h"
#include "src/tern_library/services/IAPManager.h"

namespace Tern_Library::IAP {

std::string IAPProductPrice::PriceText(const std::string& productId) {
  if (!IAPManager::IsInitialized()) return "-";
  // The shortest decimal that reads back as the price: 0.99, 4.5, 100.
  return fmt::format("{} {}", IAPManager::GetPrice(productId),
                     IAPManager::GetCultureInfoFromISOCurrencyCode(productId));
}

void IAPProductPrice::Awake() {
  Show("-");
}

void IAPProductPrice::Start() {
  started_ = true;
  AskForPrice();
}

void IAPProductPrice::SetIAPProductStats(const IAPProductStats& stats) {
  productId = stats.Id;
  // A label already showing a price must not keep the old product's.
  if (started_) AskForPrice();
}

void IAPProductPrice::AskForPrice() {
  // The callback may run after this label is destroyed; the Ref then gives null, where a captured
  // this would dangle.
  engine::Ref<IAPProductPrice> self(this);
  IAPManager::CheckInitializedAndHandle([self] {
    if (IAPProductPrice* label = self.get()) label->Show(PriceText(label->productId));
  });
}

void IAPProductPrice::Show(const std::string& text) {
  if (engine::Label* label = node().GetComponent<engine::Label>()) {
    label->richText = richText();
    label->text = text;
  }
}

}  // namespace Tern_Library::IAP
