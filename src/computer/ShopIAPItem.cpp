#include "src/computer/ShopIAPItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/services/IAPManager.h"

namespace Game::Scripts::UIComputer {

using Tern_Library::IAP::IAPManager;

void ShopIAPItem::OnEnable() {
  if (type == ShopItemType::RemoveAds && Tern_Library::NET::AdsManager::IsRemoveAds()) node().SetActive(false);
}

void ShopIAPItem::Start() {
  if (productId.empty()) return;
  engine::Ref<ShopIAPItem> self(this);
  IAPManager::CheckInitializedAndHandle([self] {
    ShopIAPItem* item = self.get();
    if (!item) return;
    if (auto* label = item->priceTxt.get()) label->text = IAPManager::GetPriceString(item->productId);
  });
}

void ShopIAPItem::BuyProduct() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  if (productId.empty()) return;
  IAPManager::PurchaseProduct(kPosition, productId);
}

void ShopIAPItem::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("BuyProduct", &ShopIAPItem::BuyProduct);
}

}  // namespace Game::Scripts::UIComputer
