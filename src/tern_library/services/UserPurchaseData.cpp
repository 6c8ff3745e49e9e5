/*
 * Keeps one counted entry per product id, in order of first purchase, using a linear search.
 */
#include "src/tern_library/services/UserPurchaseData.h"

#include <algorithm>
#include <climits>

namespace Tern_Library::IAP {

const PurchaseData* UserPurchaseData::Find(const std::string& productId) const {
  auto it = std::find_if(PurchaseDatas.begin(), PurchaseDatas.end(),
                         [&](const PurchaseData& d) { return d.ProductId == productId; });
  // Points into the vector, so an Add that appends an entry can invalidate it.
  return it == PurchaseDatas.end() ? nullptr : &*it;
}

void UserPurchaseData::Add(const std::string& productId) {
  for (PurchaseData& d : PurchaseDatas)
    if (d.ProductId == productId) {
      // Stops at INT_MAX, since signed overflow is undefined.
      if (d.PurchaseCount < INT_MAX) ++d.PurchaseCount;
      return;
    }
  PurchaseDatas.push_back({productId, 1});
}

}  // namespace Tern_Library::IAP
