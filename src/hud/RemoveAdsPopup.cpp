/*
 * Offers the remove-ads product as one step in the HUD's panel queue. Start fills in the price
 * once purchasing is initialized, and Show either opens the popup or hands the turn on. Buying and
 * dismissing both go through Hide, which passes the queue on.
 */
#include "src/hud/RemoveAdsPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/services/IAPManager.h"

namespace Game::Scripts::MainUI {

namespace {
void Next() {
  if (auto* hud = UIController::Instance()) hud->ShowWaitingPanel();
}
}  // namespace

bool RemoveAdsPopup::isShown() const {
  return node().activeSelf();
}

void RemoveAdsPopup::Start() {
  engine::Ref<RemoveAdsPopup> self(this);
  // The label is filled from a callback, so the popup is looked up again through its Ref.
  Tern_Library::IAP::IAPManager::CheckInitializedAndHandle([self] {
    RemoveAdsPopup* popup = self.get();
    if (auto* label = popup ? popup->priceTxt.get() : nullptr)
      label->text = Tern_Library::IAP::IAPManager::GetPriceString(popup->productId);
  });
}

void RemoveAdsPopup::Show() {
  if (Tern_Library::NET::AdsManager::IsRemoveAds() || PlayerDataPref::endDayData().passDay <= 0) {
    Next();
    return;
  }
  node().SetActive(true);
  if (auto* panel = main.get()) CommonHelper::ShowPopup(*panel);
}

void RemoveAdsPopup::BuyProduct() {
  if (!isShown()) return;
  Tern_Library::IAP::IAPManager::PurchaseProduct(kPosition, productId);
  // Closes without waiting for the outcome of the purchase.
  Hide();
}

void RemoveAdsPopup::Hide() {
  // Without this check a second tap would advance the queue twice.
  if (!isShown()) return;
  node().SetActive(false);
  Next();
}

void RemoveAdsPopup::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("BuyProduct", &RemoveAdsPopup::BuyProduct);
  r.RegisterMethod("Hide", &RemoveAdsPopup::Hide);
}

}  // namespace Game::Scripts::MainUI
