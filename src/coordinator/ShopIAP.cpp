/*
 * Connects the IAP manager to the player's data and the HUD. Awake registers two separate
 * callbacks: Grant changes the data and saves, while OnPurchaseComplete reports the outcome and
 * changes no balance. Rewards therefore belong in BuySuccess, not in the listener.
 */
#include "src/coordinator/ShopIAP.h"

#include "src/analytics/GameTracking.h"
#include "src/coordinator/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/ConstValue.h"
#include "src/tern_library/services/IAPManager.h"

namespace Game::Scripts {

using Tern_Library::IAP::EReward;
using Tern_Library::IAP::IAPManager;
using Tern_Library::IAP::IAPPurchaseResult;

void ShopIAP::Awake() {
  IAPManager::SetGrantHandler([this](const IAPPurchaseResult& result) { Grant(result); }, this);
  IAPManager::PurchaseResultListener.AddListener(
      [this](const IAPPurchaseResult& result) { OnPurchaseComplete(result); }, this);
}

// The save comes last so that it includes both the reward and the new USER_TYPE. A result without
// a product changes nothing and saves nothing.
void ShopIAP::Grant(const IAPPurchaseResult& result) {
  if (!result.Product) return;
  BuySuccess(*result.Product);
  PlayerDataPref::userData().USER_TYPE = "iap";
  // The player's records go into the store now; the ledger's commit writes them with the token.
  if (auto* gm = GameManager::instance) gm->SaveGame();
}

// Rewards after the first are ignored, and an empty list grants nothing.
void ShopIAP::BuySuccess(const Tern_Library::IAP::IAPProductStats& product) {
  if (product.Rewards.empty()) return;
  const auto& reward = product.Rewards.front();
  if (reward.Reward == EReward::REMOVE_AD) {
    auto* hud = MainUI::UIController::Instance();
    // The popup is optional: without a HUD or popup the ad removal below still goes through.
    if (auto* popup = hud ? dynamic_cast<MainUI::RemoveAdsPopup*>(hud->removeAdsPopup.get()) : nullptr) popup->Hide();
    Tern_Library::NET::AdsManager::PurchaseRemoveAds();
    return;
  }
  UserData& user = PlayerDataPref::userData();
  // The atlas name selects the balance to raise; a name other than these two adds nothing.
  if (reward.atlas == "Energy")
    user.AddE(reward.PackRewardValue);
  else if (reward.atlas == "Cash")
    user.AddCash(static_cast<float>(reward.PackRewardValue));
}

void ShopIAP::OnPurchaseComplete(const IAPPurchaseResult& result) {
  using R = IAPPurchaseResult::EResult;
  auto* hud = MainUI::UIController::Instance();
  if (result.Result == R::Complete) {
    const auto& store = result.PurchasedProduct;
    // Tracked before the HUD is needed, so a success counts even with no HUD. Without store
    // details the price is 0 and the currency is empty.
    GameTracking::IAPSuccessTracking(Tern_Library::NET::ConstValue::currentPosition, "", result.ProductId,
                                     store ? store->localizedPrice : 0.0, store ? store->isoCurrencyCode : "",
                                     result.Position);
    if (hud) hud->ShowMessage("_purchaseComplete", hud->green);
    return;
  }
  if (!hud) return;
  if (result.Result == R::Pending) {
    hud->ShowMessage("_purchasePending", hud->green);
    return;
  }
  const auto reason = result.PurchaseFailureReason;
  // The player said no; nothing to tell.
  if (reason == sdk::PurchaseFailureReason::UserCancelled) return;
  // The duplicate reason is tested before the result code, so a WrongStoreController result
  // carrying it still reads as already owned.
  if (reason == sdk::PurchaseFailureReason::DuplicateTransaction)
    hud->ShowMessage("_purchaseOwned", hud->red);
  else if (reason == sdk::PurchaseFailureReason::PurchasingUnavailable || result.Result == R::WrongStoreController)
    hud->ShowMessage("_purchaseUnavailable", hud->red);
  else
    hud->ShowMessage("_purchaseFailed", hud->red);
}

}  // namespace Game::Scripts
