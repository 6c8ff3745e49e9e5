#pragma once
// Sells the game's in-app products through the store: registers the catalogue, starts
// purchases, turns every store answer into one IAPPurchaseResult for the listeners, counts what
// the user bought ("UserPurchaseData") and gives the shop its price strings. Clicks and failures
// go to analytics from here ("IAP_click", "IAP_failed"); a success is reported once, by the game
// that grants it, since only the game knows what led the player to buy.
//
// A completed purchase is granted through the game's grant handler inside the purchase ledger:
// the token's row and what the grant changed reach the player's store in one commit, and only
// then is the purchase acknowledged to the store. A purchase the store delivers again finds its
// row and is only acknowledged; one delivered while no handler is set (before the gameplay scene
// runs) waits for it. Pending payments grant nothing until they complete.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LifeGuard.h"
#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "sdk/billing/BillingTypes.h"
#include "src/tern_library/services/IAPProductStats.h"
#include "src/tern_library/services/IAPPurchaseResult.h"
#include "src/tern_library/services/UserPurchaseData.h"

namespace Tern_Library::IAP {

class IAPManager : public engine::Component, public sdk::BillingListener {
 public:
  /// Resource names of the catalogue entries (resources/<name>.json).
  std::vector<std::string> _iapProductStats;
  static constexpr const char* kSavedKey = "UserPurchaseData";

  /// Applies a completed purchase's reward to the player's records (and saves them to the store
  /// without flushing it); the ledger commits it with the token.
  using GrantHandler = std::function<void(const IAPPurchaseResult&)>;

  /// What the run saw, for the run report.
  struct Totals {
    /// Purchases the store reported complete, once per token.
    int completed = 0;
    /// Payments reported pending, once per token.
    int pending = 0;
    /// Purchases granted by this run.
    int granted = 0;
  };

  /// Every result (complete, pending, failed), after the grant of a complete one.
  static inline engine::ListenerList<const IAPPurchaseResult&> PurchaseResultListener;
  /// A purchase was started.
  static inline engine::ListenerList<> PurchaseProductListener;
  /// A purchase was granted and written: its product id, price and currency are in the result
  /// (`ProductId`, `PurchasedProduct->localizedPrice`, `->isoCurrencyCode`), for revenue reports.
  static inline engine::ListenerList<const IAPPurchaseResult&> PurchaseGrantedListener;

  static IAPManager* Instance();
  static bool IsInitialized();
  /// Starts a purchase of `productId` asked for at `position`.
  static void PurchaseProduct(const std::string& position, const std::string& productId);
  /// Restores purchases on Apple platforms only; here the store delivers them at every start.
  static void CallRestore();
  /// The store's price string ("$0.99"); empty before initialisation or for an unknown product.
  static std::string GetPriceString(const std::string& productId);
  /// The store's price as a decimal, or 0.
  static double GetPrice(const std::string& productId);
  /// The currency symbol of the product's ISO currency code ("$"); empty when not known.
  static std::string GetCultureInfoFromISOCurrencyCode(const std::string& productId);
  /// Runs `onInitializeComplete` now when the store is ready, else once it is.
  static void CheckInitializedAndHandle(const std::function<void()>& onInitializeComplete);
  static bool IsPurchaseProduct(const std::string& productId);
  static int GetPurchaseProductCount(const std::string& productId);
  /// Counts one purchase of `productId` and saves the record.
  static void SavePurchaseProduct(const std::string& productId);
  /// The catalogue entry of `productId`, or null.
  static const IAPProductStats* Product(const std::string& productId);

  /// Sets who grants completed purchases while `owner` lives; purchases waiting for a handler
  /// are granted now.
  template <class Owner>
  static void SetGrantHandler(GrantHandler handler, const Owner* owner) {
    grantHandler_ = std::move(handler);
    grantOwner_ = engine::LifeGuard(owner);
    if (IAPManager* m = Instance()) m->GrantWaiting();
  }
  static Totals totals();

  void Awake() override;
  void OnDestroy() override;

  // The store's answers.
  void OnInitialized(const std::vector<sdk::StoreProduct>& products) override;
  void OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) override;
  void OnPurchaseUpdated(const sdk::StorePurchase& purchase) override;
  void OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason reason) override;

  template <class V>
  void VisitFields(V& v) {
    v("_iapProductStats", _iapProductStats);
  }

 private:
  const sdk::StoreProduct* StoreProductOf(const std::string& productId) const;
  UserPurchaseData& Data();
  void WriteData();
  void RaisedPurchaseResult(const IAPPurchaseResult& result, bool isTracking);
  void Grant(const IAPPurchaseResult& result);
  void GrantWaiting();
  static bool HasGrantHandler() { return grantHandler_ && grantOwner_.alive(); }

  static inline IAPManager* _iapManager = nullptr;
  static inline GrantHandler grantHandler_;
  static inline engine::LifeGuard grantOwner_;

  std::vector<IAPProductStats> catalogue_;
  std::vector<sdk::StoreProduct> storeProducts_;
  bool initialized_ = false;
  bool duplicate_ = false;
  std::string _cachePosition;
  std::vector<std::function<void()>> _onInitialized;
  std::optional<UserPurchaseData> _data;
  /// Complete purchases delivered while no grant handler was set.
  std::vector<IAPPurchaseResult> waiting_;
  std::vector<std::string> seenComplete_;
  std::vector<std::string> seenPending_;
  Totals totals_;
};

}  // namespace Tern_Library::IAP
