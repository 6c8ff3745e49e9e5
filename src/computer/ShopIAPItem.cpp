/*
 * Runs one shop offer: a store purchase, a rewarded video, or the ad removal. OnEnable decides
 * whether the offer is shown, Start fills in its price, and the three button handlers, registered
 * by name, pass the work to IAPManager or GameManager. An offer without a product id skips both
 * the price and the purchase.
 */
#include "src/computer/ShopIAPItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "src/coordinator/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/ConstValue.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/services/IAPManager.h"

namespace Game::Scripts::UIComputer {

using Tern_Library::IAP::IAPManager;

namespace {
void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}
}  // namespace

// Checked on every enable, so a remove-ads offer shown again after ads were removed switches its
// own node off.
void ShopIAPItem::OnEnable() {
  if (type == ShopItemType::RemoveAds && Tern_Library::NET::AdsManager::IsRemoveAds()) node().SetActive(false);
}

void ShopIAPItem::Start() {
  if (productId.empty()) return;
  // The price is filled in from a callback that may run after this offer is gone, so it holds a
  // Ref and checks it instead of using `this`.
  engine::Ref<ShopIAPItem> self(this);
  IAPManager::CheckInitializedAndHandle([self] {
    ShopIAPItem* item = self.get();
    if (!item) return;
    if (auto* label = item->priceTxt.get()) label->text = IAPManager::GetPriceString(item->productId);
  });
}

void ShopIAPItem::BuyProduct() {
  Click();
  if (productId.empty()) return;
  IAPManager::PurchaseProduct(kPosition, productId);
}

void ShopIAPItem::RewardEnergy(int value) {
  Click();
  if (auto* gm = GameManager::instance)
    gm->CallRewardAds(Tern_Library::NET::ConstValue::Reward::FreeEnergy,
                      [value] { PlayerDataPref::userData().AddE(value); });
}

void ShopIAPItem::RewardMoney(int value) {
  Click();
  if (auto* gm = GameManager::instance)
    gm->CallRewardAds(Tern_Library::NET::ConstValue::Reward::FreeMoney,
                      [value] { PlayerDataPref::userData().AddCash(static_cast<float>(value)); });
}

void ShopIAPItem::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("BuyProduct", &ShopIAPItem::BuyProduct);
  r.RegisterMethod("RewardEnergy", &ShopIAPItem::RewardEnergy);
  r.RegisterMethod("RewardMoney", &ShopIAPItem::RewardMoney);
}

}  // namespace Game::Scripts::UIComputer
