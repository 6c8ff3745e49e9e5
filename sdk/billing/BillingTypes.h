#pragma once
// What a billing service and its client say to each other: products with their store prices,
// purchases with their tokens, and the reasons a purchase or the connection fails.
#include <string>
#include <vector>

namespace sdk {

enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };

/// A product as the client registers it.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

/// A product as the store sells it, priced in the player's currency.
struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string title;
  /// The price as a decimal in `isoCurrencyCode` (0.99).
  double localizedPrice = 0;
  /// The price as the store writes it for the player ("$0.99").
  std::string localizedPriceString;
  std::string isoCurrencyCode;
};

enum class PurchaseState { Purchased, Pending };

/// One purchase; its token names it at the store for as long as it exists.
struct StorePurchase {
  std::string token;
  std::string productId;
  PurchaseState state = PurchaseState::Purchased;
};

/// Why a purchase did not happen.
enum class PurchaseFailureReason : int {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};
/// The reason's name ("UserCancelled").
const char* Name(PurchaseFailureReason reason);

enum class InitializationFailureReason : int { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
const char* Name(InitializationFailureReason reason);

/// The client's side; every call arrives on the main thread, never inside the request.
class BillingListener {
 public:
  virtual ~BillingListener() = default;
  virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  /// A purchase was made or is waiting for its payment (`state` Pending). Purchases not yet
  /// acknowledged arrive again after every start.
  virtual void OnPurchaseUpdated(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
};

}  // namespace sdk
