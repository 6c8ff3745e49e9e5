#pragma once
// Turns completed purchases into their rewards for as long as the gameplay scene runs, whichever
// window started them: removal of ads, energy or cash, then a save. The IAP manager runs the
// grant inside the purchase ledger, so the reward, the save and the token reach the store in one
// commit. Other results only tell the player how the purchase went.
#include "engine/scene/Component.h"
#include "src/tern_library/services/IAPPurchaseResult.h"

namespace Game::Scripts {

class ShopIAP : public engine::Component {
 public:
  void Awake() override;

  /// Gives the first reward of `product`.
  void BuySuccess(const Tern_Library::IAP::IAPProductStats& product);
  /// A message for the player about `result`; the reward is already granted.
  void OnPurchaseComplete(const Tern_Library::IAP::IAPPurchaseResult& result);

 private:
  void Grant(const Tern_Library::IAP::IAPPurchaseResult& result);
};

}  // namespace Game::Scripts
