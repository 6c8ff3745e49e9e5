#include "src/hud/RemoveAdsPopup.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"

namespace Game::Scripts::MainUI {

namespace {
void Next() {
  if (auto* hud = UIController::Instance()) hud->ShowWaitingPanel();
}
}  // namespace

bool RemoveAdsPopup::isShown() const {
  return node().activeSelf();
}

void RemoveAdsPopup::Show() {
  if (Tern_Library::NET::AdsManager::IAP_RemoveAds || PlayerDataPref::endDayData().passDay <= 0) {
    Next();
    return;
  }
  node().SetActive(true);
  if (auto* panel = main.get()) CommonHelper::ShowPopup(*panel);
}

void RemoveAdsPopup::BuyProduct() {
  if (!isShown()) return;
  engine::LogInfo("remove-ads purchase at \"{}\": no purchase service yet", kPosition);
  Hide();
}

void RemoveAdsPopup::Hide() {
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
