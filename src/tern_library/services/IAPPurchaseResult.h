#pragma once
// The one record every store answer about a purchase becomes, handed to the listeners.
#include <optional>
#include <string>

#include "sdk/billing/BillingTypes.h"
#include "src/tern_library/services/IAPProductStats.h"

namespace Tern_Library::IAP {

struct IAPPurchaseResult {
  /// `Pending`: the payment waits; the purchase completes or fails later.
  enum class EResult : int {
    Complete = 0,
    Restore = 1,
    WrongProduct = 2,
    WrongInstance = 3,
    WrongStoreController = 4,
    PurchaseFailed = 5,
    Pending = 6,
  };

  /// The catalogue entry; empty when the product is not in the catalogue.
  std::optional<IAPProductStats> Product;
  /// The store's product; empty when the purchase never reached the store.
  std::optional<sdk::StoreProduct> PurchasedProduct;
  /// Where the purchase was asked for ("shop", "popup", "out_of_money_shop").
  std::string Position;
  std::string ProductId;
  /// Set only for `PurchaseFailed`.
  std::optional<sdk::PurchaseFailureReason> PurchaseFailureReason;
  EResult Result = EResult::PurchaseFailed;
  /// The store's token of the purchase; empty when no purchase was made.
  std::string Token;
};

/// The result's name ("Complete", "WrongStoreController").
const char* Name(IAPPurchaseResult::EResult result);

}  // namespace Tern_Library::IAP
