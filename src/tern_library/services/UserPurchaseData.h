#pragma once
// How often the user bought each product: the saved record "UserPurchaseData". It counts
// purchases and grants nothing by itself.
#include <string>
#include <vector>

namespace Tern_Library::IAP {

struct PurchaseData {
  std::string ProductId;
  int PurchaseCount = 0;

  template <class V>
  void VisitFields(V& v) {
    v("ProductId", ProductId);
    v("PurchaseCount", PurchaseCount);
  }
};

struct UserPurchaseData {
  std::vector<PurchaseData> PurchaseDatas;

  /// The entry of `productId`, or null.
  const PurchaseData* Find(const std::string& productId) const;
  /// Adds one purchase of `productId`, creating its entry.
  void Add(const std::string& productId);

  template <class V>
  void VisitFields(V& v) {
    v("PurchaseDatas", PurchaseDatas);
  }
};

}  // namespace Tern_Library::IAP
